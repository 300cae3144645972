#include "config_dialog/config_dialog.h"

#include "main_window/main_window.h"
#include "platform/toolkit/control_accessibility.h"
#include "platform/toolkit/controls_3d.h"
#include "platform/toolkit/picture_button.h"
#include "platform/window_system/window_frame.h"
#include "resources/config_dialog_layout.h"
#include "settings/app_state.h"
#include "settings/settings_file.h"
#include "settings/settings_profile.h"
#include "styling/window_styling.h"

#include <QLabel>
#include <QLineEdit>

FormSlot<ConfigDialog> Form2;

namespace layout = config_dialog_layout;

ConfigDialog::ConfigDialog()
    : Form(QStringLiteral("Form2"), layout::kForm, BorderStyle::FixedDouble)
{
    SetWindowKind(*this, WindowKind::Dialog);
    setAccessibleRole(QAccessible::Dialog);

    Check3D1 = control<SSCheck>("Check3D1");
    Check3D2 = control<SSCheck>("Check3D2");
    Check3D3 = control<SSCheck>("Check3D3");
    Check3D4 = control<SSCheck>("Check3D4");
    Check3D5 = control<SSCheck>("Check3D5");
    Check3D6 = control<SSCheck>("Check3D6");
    Check3D7 = control<SSCheck>("Check3D7");
    Label5 = control<QLabel>("Label5");
    Text2 = control<QLineEdit>("Text2");
    Text3 = control<QLineEdit>("Text3");
    Text4 = control<QLineEdit>("Text4");
    PicBtn1 = control<MabryPictureButton>("PicBtn1");
    PicBtn2 = control<MabryPictureButton>("PicBtn2");
    m_locationBoxes = {Check3D4, Check3D5, Check3D6, Check3D7};
    // A tick in one of them clears the others: to a screen reader they are one choice.
    ExposeAsExclusiveChoices(*this, QStringLiteral("VB.EXE location"), m_locationBoxes);
    // Enter is OK and Escape is Cancel, unless the focused control takes the key.
    setCancelButton(PicBtn1);
    setDefaultButton(PicBtn2);

    // The fields are looked up at click time: the state record outlives every dialog.
    connect(Check3D1, &QAbstractButton::clicked, this, [this] { onOptionClicked(Check3D1, State().Reload); });
    connect(Check3D2, &QAbstractButton::clicked, this, [this] { onOptionClicked(Check3D2, State().Minimize); });
    connect(Check3D3, &QAbstractButton::clicked, this, [this] { onOptionClicked(Check3D3, State().VBINI); });
    for (int level = 0; level < 4; ++level)
        connect(m_locationBoxes[level], &QAbstractButton::clicked, this, [this, level] { onLocationClicked(level); });
    connect(PicBtn1, &QAbstractButton::clicked, this, &ConfigDialog::onCancelClicked);
    connect(PicBtn2, &QAbstractButton::clicked, this, &ConfigDialog::onOkClicked);
}

QLineEdit* ConfigDialog::pathBox(int n) const
{
    switch (n) {
    case 1: return Text2;
    case 2: return Text3;
    case 3: return Text4;
    default: return nullptr;
    }
}

void ConfigDialog::onLoad()
{
    CenterOnScreen(*this);
    Label5->setText(State().VbPath + QStringLiteral("\\VB.EXE"));
    SetDialogLook(*this);
    LoadSettings();

    const AppState& state = State();
    if (state.Reload == 1)
        Check3D1->setValue(true);
    if (state.Minimize == 1)
        Check3D2->setValue(true);
    if (state.VBINI == 1)
        Check3D3->setValue(true);
    if (state.EXELevel >= 0 && state.EXELevel <= 3)
        m_locationBoxes[state.EXELevel]->setValue(true);

    for (int n = 1; n <= 3; ++n)
        pathBox(n)->setText(ReadSetting(OptionKey(n)));
}

void ConfigDialog::onPaint()
{
    const std::array<const QWidget*, 4> framed{Label5, Text2, Text3, Text4};
    for (const QWidget* box : framed)
        DrawPanelFrame(*this, *box, *box, 40, 20);
}

void ConfigDialog::onUnload()
{
    returnToMainWindow();
}

void ConfigDialog::onOptionClicked(SSCheck* box, int16_t& field)
{
    field = box->value() ? 1 : 0;
}

void ConfigDialog::onLocationClicked(int level)
{
    // Clicking the checked box leaves it unchecked and changes nothing else.
    if (!m_locationBoxes[level]->value())
        return;
    State().EXELevel = static_cast<int16_t>(level);
    for (int other = 0; other < 4; ++other) {
        if (other != level)
            m_locationBoxes[other]->setValue(false);
    }
}

void ConfigDialog::onOkClicked()
{
    SaveSettings();
    returnToMainWindow();
}

void ConfigDialog::onCancelClicked()
{
    returnToMainWindow();
}

void ConfigDialog::returnToMainWindow()
{
    hide();
    Form1().show();
}
