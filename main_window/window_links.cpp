#include "main_window/window_links.h"

#include "config_dialog/config_dialog.h"
#include "main_window/main_window.h"
#include "settings/settings_links.h"

#include <QLineEdit>

void LinkSettingsToWindows()
{
    SetSettingsLinks({
        [] () -> ProjectListControl& { return Form1().projectList(); },
        [](int n) {
            const QLineEdit* box = Form2().pathBox(n);
            return box ? box->text() : QString();
        },
    });
}
