/*
 * Builds a help dialog holding a text browser over a right-aligned close button, and shows a local
 * help page in it or, when the file is absent, a message naming it.
 */
#include "dialogs/HelpViewer.h"

#include "base/Named.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpViewer::THelpViewer(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("fmHelp"));
    setWindowTitle(tr("Справка"));
    // The 13 pt font is set on the dialog, so the browser and the button inherit it.
    QFont f = font();
    f.setPointSize(13);
    setFont(f);
    resize(760, 560);

    FBrowser = Named(new QTextBrowser(this), "tbHelp");
    FBrowser->setOpenExternalLinks(true);
    FClose = Named(new QPushButton(tr("Закрыть"), this), "btHelpClose");
    FClose->setMinimumSize(120, 48);
    connect(FClose, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FBrowser, 1);
    layout->addLayout(buttons);
}

void THelpViewer::OpenPage(const QUrl &APage)
{
    const QString file = APage.toLocalFile();
    // A URL that is not a local file yields an empty path, so the message then shows the URL
    // itself.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        FBrowser->setPlainText(tr("Страница справки не найдена: %1").arg(file.isEmpty() ? APage.toString() : file));
        return;
    }
    FBrowser->setSource(APage, QTextDocument::HtmlResource);
}
