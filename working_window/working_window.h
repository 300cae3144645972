#pragma once

#include "platform/toolkit/form.h"
#include "platform/toolkit/form_slot.h"

class QLabel;

/// The small window that says "Compiling..." while Visual Basic builds a project.
class WorkingWindow final : public Form {
    Q_OBJECT
public:
    WorkingWindow();

    QLabel* Label1 = nullptr;

protected:
    void onLoad() override;
};

/// The Working window, by the name the other windows use.
extern FormSlot<WorkingWindow> Working;
