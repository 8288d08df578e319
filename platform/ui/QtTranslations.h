// Qt's own texts in Polish: the file dialogs, the overwrite question, the standard buttons and the
// context menus come from Qt, whose translations Debian ships apart (qt6-translations-l10n).
#pragma once

#include <QApplication>
#include <QString>

class QCoreApplication;

namespace ui {

// Installs Qt's Polish translations (qtbase_pl) on the application, from `folder` or, when empty,
// from Qt's translations folder. False when they cannot be loaded: the program then runs with Qt's
// English texts.
bool InstallQtTranslations(QCoreApplication& app, const QString& folder = QString());

// The application of every program of the suite and of cadhost: Polish whatever the machine's
// locale. The default locale is Polish (dates, month names and the file type names of Qt's dialogs),
// the dates Qt's file dialogs take from the system locale are Polish too, and Qt's translations are in.
// The C library's locale and the environment the programs hand on stay the user's.
class PolishApplication : public QApplication {
public:
    PolishApplication(int& argc, char** argv);
};

}  // namespace ui
