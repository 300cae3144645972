#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

/// Collects the warnings given while it exists (what the program prints on standard error).
class WarningLog final {
public:
    WarningLog()
    {
        m_previous = qInstallMessageHandler(&WarningLog::handle);
        s_current = this;
    }
    ~WarningLog()
    {
        s_current = nullptr;
        qInstallMessageHandler(m_previous);
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    /// The warnings so far, in order.
    const QStringList& messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && s_current)
            s_current->m_messages << message;
    }
    static inline WarningLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};
