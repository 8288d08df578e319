// Lock files of the spreadsheet programs beside a workbook.
#include "automation/WorkbookLock.h"

#include "common/TextHelpers.h"
#include "platform/FileKinds.h"
#include "platform/ui/core/Prompt.h"

#include <QDir>
#include <QFileInfo>

namespace automation {

QString WorkbookLockFile(const QString& path) {
    if (QFileInfo(path).fileName().isEmpty()) return {};
    // A save through a symbolic link writes the file the link points to, and LibreOffice keeps its
    // lock beside that file; a program that opened it through the link from another computer (Excel,
    // over a shared folder) keeps it beside the link.
    for (const QString& file : {platform::linkedFileOf(path), path}) {
        const QFileInfo info(file);
        const QString name = info.fileName();
        for (const QString& lock :
             {QStringLiteral(".~lock.") + name + QLatin1Char('#'), QStringLiteral("~$") + name}) {
            const QString candidate = info.absoluteDir().filePath(lock);
            if (QFileInfo::exists(candidate)) return candidate;
        }
    }
    return {};
}

bool ConfirmWritingLockedWorkbook(const QString& path, const QString& title) {
    const QString lock = WorkbookLockFile(path);
    if (lock.isEmpty()) return true;
    const QString text =
        common::Tlumacz(QStringLiteral("Skoroszyt jest otwarty w innym programie (LibreOffice lub Excel):")) +
        QLatin1Char('\n') + QLatin1Char('[') + QDir::toNativeSeparators(path) + QLatin1Char(']') +
        QLatin1Char('\n') +
        common::Tlumacz(QStringLiteral("Zapisanie go teraz zastąpi plik, a zmiany zapisane później w tamtym "
                                       "programie zastąpią dane zapisane tutaj. Zamknij go najpierw w tamtym "
                                       "programie.")) +
        QLatin1Char('\n') + common::Tlumacz(QStringLiteral("Czy mimo to zapisać skoroszyt?"));
    return ui::MsgBox(text, ui::YesNo | ui::Question | ui::DefaultButton2, title) == ui::Yes;
}

}  // namespace automation
