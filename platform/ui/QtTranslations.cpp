// Loading Qt's Polish translations; the Polish start-up of the programs.
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace ui {

bool InstallQtTranslations(QCoreApplication& app, const QString& folder) {
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // The translator lives as long as the application.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_pl"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

namespace {

// The environment's locale variables as the program was started with them.
struct LocaleEnvironment {
    QByteArray all, time, lang;
    bool hadAll = false, hadTime = false, hadLang = false;
};

LocaleEnvironment& startedWith() {
    static LocaleEnvironment e;
    return e;
}

void restoreVariable(const char* name, bool had, const QByteArray& value) {
    if (had)
        qputenv(name, value);
    else
        qunsetenv(name);
}

// Qt reads the system locale from the environment once, when the application starts: its dates (the
// file dialogs' "Modified" column) are asked for in Polish there. A locale set for all categories
// (LC_ALL) stands in for the others through LANG, so that only the dates change.
int& withPolishDates(int& argc) {
    LocaleEnvironment& e = startedWith();
    e.hadAll = qEnvironmentVariableIsSet("LC_ALL");
    e.hadTime = qEnvironmentVariableIsSet("LC_TIME");
    e.hadLang = qEnvironmentVariableIsSet("LANG");
    e.all = qgetenv("LC_ALL");
    e.time = qgetenv("LC_TIME");
    e.lang = qgetenv("LANG");
    if (!e.all.isEmpty()) {
        qputenv("LANG", e.all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "pl_PL.UTF-8");
    return argc;
}

}  // namespace

PolishApplication::PolishApplication(int& argc, char** argv) : QApplication(withPolishDates(argc), argv) {
    (void)QLocale::system();  // read now, while the environment asks for Polish dates
    const LocaleEnvironment& e = startedWith();
    restoreVariable("LC_ALL", e.hadAll, e.all);
    restoreVariable("LC_TIME", e.hadTime, e.time);
    restoreVariable("LANG", e.hadLang, e.lang);
    // Qt set the C library's locale from the changed environment (and, where the machine lacks the
    // Polish one, failed for every category): the user's own again, as the programs they start get it.
    std::setlocale(LC_ALL, "");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    InstallQtTranslations(*this);  // without them Qt's dialogs stay English
}

}  // namespace ui
