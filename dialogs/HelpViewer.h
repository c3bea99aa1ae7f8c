#pragma once

#include <QDialog>
#include <QUrl>

class QPushButton;
class QTextBrowser;

// The program's own help window: the local help page in a text browser,
// in the window's 13 pt text with a 48 px close button. It needs no web
// browser and opens at once; links to other pages of the help follow in
// it, links to the web go to the system's browser.
class THelpViewer final : public QDialog
{
    Q_OBJECT

public:
    explicit THelpViewer(QWidget *AParent = nullptr);

    // Shows APage (a file address); a page that is not there is said so in
    // the window itself.
    void OpenPage(const QUrl &APage);

    QTextBrowser *Browser() const { return FBrowser; }
    QPushButton *CloseButton() const { return FClose; }

private:
    QTextBrowser *FBrowser = nullptr;
    QPushButton *FClose = nullptr;
};
