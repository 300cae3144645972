#pragma once

#include "platform/toolkit/form.h"
#include "platform/toolkit/form_slot.h"

#include <array>

class QLabel;
class QLineEdit;
class MabryPictureButton;
class SSCheck;

/// The configuration dialog: three options, where VB.EXE is found, and the three explicit paths.
class ConfigDialog final : public Form {
    Q_OBJECT
public:
    ConfigDialog();

    SSCheck* Check3D1 = nullptr; ///< Reload
    SSCheck* Check3D2 = nullptr; ///< Minimize
    SSCheck* Check3D3 = nullptr; ///< VBINI
    SSCheck* Check3D4 = nullptr; ///< EXELevel 0, "Default"
    SSCheck* Check3D5 = nullptr; ///< EXELevel 1, "Option 1"
    SSCheck* Check3D6 = nullptr; ///< EXELevel 2, "Option 2"
    SSCheck* Check3D7 = nullptr; ///< EXELevel 3, "Option 3"
    QLabel* Label5 = nullptr;    ///< the default VB.EXE location
    QLineEdit* Text2 = nullptr;  ///< "Option1"
    QLineEdit* Text3 = nullptr;  ///< "Option2"
    QLineEdit* Text4 = nullptr;  ///< "Option3"
    MabryPictureButton* PicBtn1 = nullptr; ///< Cancel
    MabryPictureButton* PicBtn2 = nullptr; ///< OK

    /// The path box kept under "Option1".."Option3" (n = 1..3).
    QLineEdit* pathBox(int n) const;

protected:
    void onLoad() override;
    void onPaint() override;
    void onUnload() override;

private:
    void onOptionClicked(SSCheck* box, int16_t& field);
    void onLocationClicked(int level);
    void onOkClicked();
    void onCancelClicked();
    void returnToMainWindow();

    /// The location boxes, by the level they choose.
    std::array<SSCheck*, 4> m_locationBoxes{};
};

/// The configuration dialog, by the name the other windows use.
extern FormSlot<ConfigDialog> Form2;
