#include "project_makefile/build_outcome.h"

#include "project_makefile/makefile_name.h"

#include <QFile>

ExecutableState StateOfExecutable(const QString& linuxPath)
{
    if (linuxPath.isEmpty())
        return {};
    return {true, StateOfFile(QFile::encodeName(linuxPath).constData())};
}

BuildOutcome CompareBuildOutcome(const ExecutableState& atStart, const ExecutableState& now)
{
    if (!atStart.known || !now.known)
        return BuildOutcome::Unknown;
    if (!now.file)
        return BuildOutcome::NotMade;
    return !atStart.file || *atStart.file != *now.file ? BuildOutcome::Made : BuildOutcome::NotMade;
}

QString BuildOutcomeSentence(const QString& projectText, const QString& executablePath, BuildOutcome outcome)
{
    const QString makefile = MakefileName(projectText);
    const QString project = makefile.sliced(std::max(makefile.lastIndexOf(u'\\'), makefile.lastIndexOf(u'/')) + 1);
    switch (outcome) {
    case BuildOutcome::Made:
        return QStringLiteral("%1: %2 was made").arg(project, executablePath);
    case BuildOutcome::NotMade:
        return QStringLiteral("%1: %2 was not made").arg(project, executablePath);
    case BuildOutcome::Unknown:
        break;
    }
    if (executablePath.isEmpty())
        return QStringLiteral("%1: the build has ended; which executable it makes is not known").arg(project);
    return QStringLiteral("%1: the build has ended; whether %2 was made is not known").arg(project, executablePath);
}

BuildOutcomeWatch::BuildOutcomeWatch(const QString& projectText)
    : m_projectText(projectText),
      m_executable(ExecutableOfMakefile(projectText)),
      m_atStart(StateOfExecutable(m_executable.file))
{
}

BuildOutcome BuildOutcomeWatch::outcome() const
{
    return CompareBuildOutcome(m_atStart, StateOfExecutable(LinuxPathOfExecutable(m_executable.path)));
}

QString BuildOutcomeWatch::sentence(BuildOutcome outcome) const
{
    return BuildOutcomeSentence(m_projectText, m_executable.path, outcome);
}
