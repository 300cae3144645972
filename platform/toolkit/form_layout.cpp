#include "platform/toolkit/form_layout.h"

#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/load_picture.h"
#include "platform/toolkit/picture_button.h"
#include "platform/toolkit/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {
void setRole(QWidget* w, std::initializer_list<QPalette::ColorRole> roles, OleColor color)
{
    if (color != kDefaultColor)
        SetPaletteColor(*w, roles, color);
}

QWidget* createControl(const ControlSpec& row, QWidget* parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind.value) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        if (row.look & LookBorder) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setLineWidth(1);
        }
        label->setAlignment(row.look & LookCentred ? Qt::AlignHCenter | Qt::AlignTop
                                                    : Qt::AlignLeft | Qt::AlignTop);
        if (row.backColor != kDefaultColor)
            label->setAutoFillBackground(true);
        setRole(label, {QPalette::Window}, row.backColor);
        setRole(label, {QPalette::WindowText}, row.foreColor);
        return label;
    }
    case ControlKind::TextBox: {
        auto* box = new QLineEdit(caption, parent);
        setRole(box, {QPalette::Base}, row.backColor);
        return box;
    }
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert); // typing never adds an entry
        combo->setEditText(caption);
        setRole(combo, {QPalette::Base, QPalette::Button}, row.backColor);
        return combo;
    }
    case ControlKind::CommandButton3D: {
        auto* button = new SSCommand(parent);
        button->setText(caption);
        if (row.foreColor != kDefaultColor)
            button->setForeColor(row.foreColor);
        return button;
    }
    case ControlKind::CheckBox3D: {
        auto* check = new SSCheck(parent);
        check->setText(caption);
        return check;
    }
    case ControlKind::PictureButton: {
        auto* button = new MabryPictureButton(parent);
        button->setText(caption);
        if (row.picture)
            button->setPicture(LoadPicture(row.picture));
        button->setToolTip(caption.trimmed());
        return button;
    }
    }
    return nullptr;
}
} // namespace

void BuildControls(Form& form, std::span<const ControlSpec> layout)
{
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const ControlSpec& row : layout) {
        QWidget* w = createControl(row, &form);
        w->setObjectName(QString::fromUtf8(row.name.value));
        const char* accessible = row.accessibleName ? row.accessibleName : row.caption;
        w->setAccessibleName(QString::fromUtf8(accessible).trimmed());
        // An editable combo box's field is a control of its own to a screen reader: it has the
        // box's name.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(w->accessibleName());
        w->setGeometry(TwipsToPixels(row.place.left), TwipsToPixels(row.place.top),
                       TwipsToPixels(row.place.width), TwipsToPixels(row.place.height));
        if (row.fontName) {
            QFont font(QString::fromUtf8(row.fontName), row.fontPoints);
            w->setFont(font);
        }
        if (row.tabIndex == kNoFocus)
            w->setFocusPolicy(Qt::NoFocus);
        else
            focusOrder.emplace_back(row.tabIndex, w);
    }
    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
    // The tab order does not say where the focus starts: activation would give it to the first
    // control in the chain Qt keeps, which follows creation. Start it on the first of the order.
    if (!focusOrder.empty())
        focusOrder.front().second->setFocus(Qt::OtherFocusReason);
}

void BuildLines(Form& form, std::span<const LineSpec> lines)
{
    for (const LineSpec& line : lines)
        form.addLineControl(line.from.x, line.from.y, line.to.x, line.to.y, line.color.value);
}
