/*
 * Drives the file dialogs that TQtDialogService opens under a shown parent widget, by finding the
 * visible QFileDialog child and acting on it directly. Each Async call returns with its dialog
 * still open. The test then sets the folder, file and filter, accepts or rejects the dialog, and
 * checks what reached the handler.
 */
#include "base/IDialogService.h"
#include "dialogs/QtDialogService.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The file dialogs of the real dialog service: the filters given are the
// ones offered, the file chosen and the filter chosen reach the close
// handler once, and a cancel hands over no file.
class TestQtDialogService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveOffersEachFilter_data();
    void saveOffersEachFilter();
    void typedSaveReportsChosenFilter();
    void openCancelled();

private:
    // Returns a dialog only while it is visible, so a closed one left among the parent's children
    // is not taken for the open one; findChild takes the first match, so one dialog per parent is
    // assumed.
    static QFileDialog *OpenDialog(QWidget &AParent)
    {
        QFileDialog *dlg = AParent.findChild<QFileDialog *>();
        return dlg && dlg->isVisible() ? dlg : nullptr;
    }
};

void TestQtDialogService::saveOffersEachFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("offered");
    // A filter string with ";;" separators is offered as one filter per part, in order.
    QTest::newRow("one") << QStringLiteral("PDF (*.pdf)") << QStringList{QStringLiteral("PDF (*.pdf)")};
    QTest::newRow("two") << QStringLiteral("PNG (*.png);;PDF (*.pdf)")
                         << QStringList{QStringLiteral("PNG (*.png)"), QStringLiteral("PDF (*.pdf)")};
}

void TestQtDialogService::saveOffersEachFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, offered);
    // The temporary folder gives a real, absolute path, so the handler's file name can be compared
    // exactly.
    QTemporaryDir dir;
    QWidget parent;
    parent.show();
    TQtDialogService service(&parent);
    int calls = 0;
    std::optional<std::pair<int, QString>> answer;
    service.SaveFileAsync(QStringLiteral("Сохранить"), QStringLiteral("a.pdf"), filter,
                          [&](int AResult, const QString &AFileName) {
                              ++calls;
                              answer = {AResult, AFileName};
                          });
    QFileDialog *dlg = OpenDialog(parent);
    QVERIFY(dlg);
    QCOMPARE(dlg->nameFilters(), offered);
    QCOMPARE(dlg->acceptMode(), QFileDialog::AcceptSave);
    dlg->setDirectory(dir.path());
    dlg->selectFile(dir.filePath(QStringLiteral("a.pdf")));
    static_cast<QDialog *>(dlg)->accept(); // as the dialog's own button does
    // Accepting must run the handler exactly once, with mrOk and the full path of the selected
    // file.
    QCOMPARE(calls, 1);
    QCOMPARE(answer->first, mrOk);
    QCOMPARE(answer->second, dir.filePath(QStringLiteral("a.pdf")));
}

void TestQtDialogService::typedSaveReportsChosenFilter()
{
    QTemporaryDir dir;
    QWidget parent;
    parent.show();
    TQtDialogService service(&parent);
    // The first two filters contain ";" and "," in their text and must still be offered whole.
    const QStringList filters{QStringLiteral("CSV ; (*.csv)"), QStringLiteral("CSV , (*.csv)"),
                              QStringLiteral("Excel (*.xlsx)")};
    int type = -1;
    service.SaveTypedFileAsync(QStringLiteral("Экспорт"), QStringLiteral("s.csv"), filters, 1,
                               [&](int, const QString &, int AType) { type = AType; });
    QFileDialog *dlg = OpenDialog(parent);
    QVERIFY(dlg);
    // The index passed in, 1, selects the second filter before the user acts; choosing the third
    // must then report index 2.
    QCOMPARE(dlg->selectedNameFilter(), filters[1]);
    dlg->setDirectory(dir.path());
    dlg->selectNameFilter(filters[2]);
    dlg->selectFile(dir.filePath(QStringLiteral("s.xlsx")));
    static_cast<QDialog *>(dlg)->accept(); // as the dialog's own button does
    QCOMPARE(type, 2);
}

void TestQtDialogService::openCancelled()
{
    QWidget parent;
    parent.show();
    TQtDialogService service(&parent);
    std::optional<std::pair<int, QString>> answer;
    service.OpenFileAsync(QStringLiteral("Импорт"), QStringLiteral("ZIP (*.zip)"),
                          [&](int AResult, const QString &AFileName) { answer = {AResult, AFileName}; });
    QFileDialog *dlg = OpenDialog(parent);
    QVERIFY(dlg);
    QCOMPARE(dlg->acceptMode(), QFileDialog::AcceptOpen);
    // The open dialog must accept only an existing file.
    QCOMPARE(dlg->fileMode(), QFileDialog::ExistingFile);
    dlg->reject();
    QVERIFY(answer);
    // Rejecting must still call the handler, with a result other than mrOk and an empty file name.
    QVERIFY(answer->first != mrOk);
    QVERIFY(answer->second.isEmpty());
}

QTEST_MAIN(TestQtDialogService)
#include "tst_QtDialogService.moc"
