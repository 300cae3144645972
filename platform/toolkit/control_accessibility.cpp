#include "platform/toolkit/control_accessibility.h"

#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_button.h"

#include <QAbstractItemView>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

/// The check boxes of one exclusive choice, as screen readers see them: a group around them.
class ChoiceGroup final : public QObject {
public:
    ChoiceGroup(QWidget& form, const QString& name, std::span<SSCheck* const> boxes)
        : QObject(&form)
        , m_name(name)
        , m_boxes(boxes.begin(), boxes.end())
    {
    }

    QString name() const { return m_name; }
    const std::vector<QPointer<SSCheck>>& boxes() const { return m_boxes; }
    bool holds(const QWidget* w) const
    {
        return std::any_of(m_boxes.begin(), m_boxes.end(), [w](const QPointer<SSCheck>& b) { return b == w; });
    }

    /// The group that holds this control, if any.
    static ChoiceGroup* of(const QWidget* w)
    {
        const QWidget* form = w->parentWidget();
        if (!form)
            return nullptr;
        for (QObject* child : form->children()) {
            if (auto* group = dynamic_cast<ChoiceGroup*>(child); group && group->holds(w))
                return group;
        }
        return nullptr;
    }

private:
    QString m_name;
    std::vector<QPointer<SSCheck>> m_boxes;
};

/// The children a screen reader sees in a form: its controls, with each exclusive choice's boxes
/// replaced by their group, where the first of them stands.
std::vector<QObject*> visibleChildren(const QWidget& form)
{
    std::vector<QObject*> children;
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        ChoiceGroup* group = ChoiceGroup::of(w);
        QObject* shown = group ? static_cast<QObject*>(group) : w;
        if (std::find(children.begin(), children.end(), shown) == children.end())
            children.push_back(shown);
    }
    return children;
}

QAccessibleInterface* interfaceOf(QObject* object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

/// A form: a frame, a dialog or a notification, as the window says it is.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(Form* form)
        : QAccessibleWidget(form, form->accessibleRole())
    {
    }

    QAccessible::Role role() const override { return static_cast<Form*>(widget())->accessibleRole(); }

    int childCount() const override { return static_cast<int>(visibleChildren(*widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QObject*> children = visibleChildren(*widget());
        return index >= 0 && index < static_cast<int>(children.size()) ? interfaceOf(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        const std::vector<QObject*> children = visibleChildren(*widget());
        const auto found = std::find(children.begin(), children.end(), child->object());
        return found == children.end() ? -1 : static_cast<int>(found - children.begin());
    }
};

/// The group of an exclusive choice: not a widget, only what a screen reader needs to know.
class ChoiceGroupAccessible final : public QAccessibleObject {
public:
    explicit ChoiceGroupAccessible(ChoiceGroup* group)
        : QAccessibleObject(group)
    {
    }

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? group()->name() : QString(); }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !std::any_of(group()->boxes().begin(), group()->boxes().end(),
                                   [](const QPointer<SSCheck>& b) { return b && b->isVisible(); });
        return s;
    }
    QRect rect() const override
    {
        QRect united;
        for (const QPointer<SSCheck>& box : group()->boxes()) {
            if (box)
                united |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        }
        return united;
    }
    QAccessibleInterface* parent() const override { return interfaceOf(group()->parent()); }
    int childCount() const override { return static_cast<int>(group()->boxes().size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? interfaceOf(group()->boxes()[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto& boxes = group()->boxes();
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (child && boxes[i] == child->object())
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    ChoiceGroup* group() const { return static_cast<ChoiceGroup*>(object()); }
};

/// A picture button or a 3D check box. Its actions are its click: the handlers a click runs
/// are the only place where the program learns of a tick or a press.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessible::Role role() const override
    {
        if (!button()->isCheckable())
            return QAccessible::Button;
        return ChoiceGroup::of(button()) ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override
    {
        QString shown = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && shown.isEmpty())
            shown = QString(button()->text()).remove(u'&').trimmed();
        // A tooltip that only repeats the caption tells a listener nothing new.
        if (t == QAccessible::Description && shown == text(QAccessible::Name))
            return {};
        return shown;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        return s;
    }

    QAccessibleInterface* parent() const override
    {
        if (ChoiceGroup* group = ChoiceGroup::of(button()))
            return interfaceOf(group);
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        return QStringList{button()->isCheckable() ? toggleAction() : pressAction()}
               + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction()) {
            // A tick is taken at once; a press is played as a click is, after the screen
            // reader's call has returned, as its handler may open a box that waits for an answer.
            if (button()->isCheckable())
                button()->click();
            else
                button()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

/// An editable combo box, named by its label as the other controls are, rather than by its
/// text as Qt shows it on Linux; the text is its value.
class ComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    // The open list first, then the field, as Qt's own combo box has them.
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return interfaceOf(box()->view());
        if (index == 1)
            return interfaceOf(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* controlAccessibility(const QString&, QObject* object)
{
    if (auto* group = dynamic_cast<ChoiceGroup*>(object))
        return new ChoiceGroupAccessible(group);
    if (auto* form = qobject_cast<Form*>(object))
        return new FormAccessible(form);
    if (auto* check = qobject_cast<SSCheck*>(object))
        return new ButtonAccessible(check);
    if (auto* picture = qobject_cast<MabryPictureButton*>(object))
        return new ButtonAccessible(picture);
    if (auto* box = qobject_cast<QComboBox*>(object); box && box->isEditable() && box->lineEdit())
        return new ComboBoxAccessible(box);
    return nullptr;
}

} // namespace

void InstallControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

void ExposeAsExclusiveChoices(QWidget& form, const QString& groupName, std::span<SSCheck* const> boxes)
{
    new ChoiceGroup(form, groupName, boxes);
}
