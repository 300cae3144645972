#include "platform/window_system/end_signals.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <csignal>

// The end runs once per process, so one test follows it through: held back while a nested loop
// (a modal box's) runs, run from the main loop afterwards, and never again.
class EndSignalsTest final : public QObject {
    Q_OBJECT

private slots:
    void endsFromTheMainLoopOnceAndNotInsideABox()
    {
        int ends = 0;
        EndOnTerminationSignals([&ends] { ++ends; });

        // The program's main loop, and in one of its handlers a modal box's loop.
        QEventLoop mainLoop;
        int endsWhileTheBoxWasUp = -1;
        int endsWhenTheHandlerReturned = -1;
        QTimer::singleShot(0, &mainLoop, [&] {
            QEventLoop box;
            QTimer::singleShot(0, &box, [] { std::raise(SIGTERM); });
            QTimer::singleShot(400, &box, [&] {
                endsWhileTheBoxWasUp = ends;
                box.quit();
            });
            box.exec();
            endsWhenTheHandlerReturned = ends;
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &mainLoop, [&] {
            if (ends > 0)
                mainLoop.quit();
        });
        poll.start(10);
        QTimer::singleShot(5000, &mainLoop, &QEventLoop::quit);
        mainLoop.exec();
        QCOMPARE(endsWhileTheBoxWasUp, 0);
        QCOMPARE(endsWhenTheHandlerReturned, 0);
        QCOMPARE(ends, 1);

        // Once only, whatever follows.
        for (const int number : {SIGHUP, SIGINT, SIGTERM})
            std::raise(number);
        QTimer::singleShot(300, &mainLoop, &QEventLoop::quit);
        mainLoop.exec();
        QCOMPARE(ends, 1);
    }
};

QTEST_GUILESS_MAIN(EndSignalsTest)
#include "test_end_signals.moc"
