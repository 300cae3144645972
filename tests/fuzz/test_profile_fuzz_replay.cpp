#include "fuzz/profile_harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kFuzzDir = QStringLiteral(QUILLBAR_FUZZ_DIR);
}

// The fuzzer's harness over its seeds and every finding kept, so that the normal build checks them.
class ProfileFuzzReplayTest final : public QObject {
    Q_OBJECT

private slots:
    void seedsAreThere() { QVERIFY(!QDir(kFuzzDir + QStringLiteral("/corpus")).isEmpty(QDir::Files)); }

    void replay_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* folder : {"corpus", "regressions"}) {
            const QDir dir(kFuzzDir + u'/' + QLatin1StringView(folder));
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                QTest::addRow("%s/%s", folder, qPrintable(name)) << dir.filePath(name);
        }
    }
    void replay()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString broken = CheckProfileInput(file.readAll(), directory.path());
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
};

QTEST_GUILESS_MAIN(ProfileFuzzReplayTest)
#include "test_profile_fuzz_replay.moc"
