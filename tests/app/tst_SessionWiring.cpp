// The main window's session bar, session menu and list menu wired to the
// session and list controllers: the selector shows the sessions, the name
// and number fields follow the controller both ways, the menus open the
// real input dialog, and the summary window and the final time follow.
// What the controllers do is tested on them alone (tst_SessionController).
#include "WindowFixture.h"

#include "dialogs/dlgInputFm.h"
#include "storage/LSResult.h"
#include "view/SummaryFm.h"
#include "ui_SummaryFm.h"
#include "ui_dlgInputFm.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace {

struct TSessionsWindow : TWindowFixture
{
    void WriteResult(const QString &ASession, const QString &AFileName)
    {
        TLSResult r;
        r.Descr = AFileName;
        r.ReflectorCount = 2;
        r.ReflectorDistances[0] = 5;
        r.ReflectorTimesMs[0] = 1000;
        r.SaveToFile(SessionFolder(ASession) + QLatin1Char('/') + AFileName + QStringLiteral(".strc"));
    }

    // The selector's items, in its order.
    QStringList Selector() const
    {
        QStringList names;
        for (int i = 0; i < Form(*window)->cbSession->count(); ++i)
            names << Form(*window)->cbSession->itemText(i);
        return names;
    }

    int Rows() const { return Form(*window)->tw1->model()->rowCount(); }

    // Hands the session controller a finished run of 1.5 s.
    void Finish()
    {
        auto run = window->Sessions().NewResult();
        run->ReflectorTimesMs[0] = 1500;
        run->RecalcFinalTimeMs();
        window->Sessions().DoFinish(std::move(run));
    }

    // The open input dialog, answered with AText and AResult.
    void AnswerInput(const QString &AText, int AResult)
    {
        auto *dlg = window->findChild<TfmDlgInput *>();
        QVERIFY(dlg);
        dlg->ui->eString->setText(AText);
        if (AResult == mrOk)
            dlg->ui->btOk->click();
        else
            dlg->ui->btCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString InputDefault() const
    {
        auto *dlg = window->findChild<TfmDlgInput *>();
        return dlg ? dlg->ui->eString->text() : QStringLiteral("<no dialog>");
    }
};

} // namespace

class TestSessionWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectorFollowsSessions();
    void renameThroughTheDialog();
    void nameAndNumberFields();
    void renumberNoticeShowsFinalTimeAgain();
    void numberFieldAtMaximum();
    void listMenuAndMultiSelectButton();
};

void TestSessionWiring::selectorFollowsSessions()
{
    TSessionsWindow f;
    f.AddSession(QStringLiteral("S"));
    f.AddSession(QStringLiteral("T"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"));
    f.Create();
    const TKorvaneForm form = Form(*f.window);
    TSessionController &sessions = f.window->Sessions();
    QCOMPARE(f.Selector(), sessions.Sessions());
    QCOMPARE(f.Selector(), QStringList({"S", "T"}));
    QCOMPARE(form->cbSession->currentIndex(), -1);

    // A refused name leaves nothing selected.
    form->mSessAdd->trigger();
    QVERIFY(f.dialogs.Dialogs.last().isInput);
    f.dialogs.CloseLast(mrOk, QStringLiteral("S"));
    QCOMPARE(f.Selector(), QStringList({"S", "T"}));
    QCOMPARE(form->cbSession->currentIndex(), -1);

    // The user's choice in the selector loads the session.
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(sessions.CurrentSession(), QStringLiteral("S"));
    QCOMPARE(f.Rows(), 1);

    // A new session is listed and selected.
    form->mSessAdd->trigger();
    f.dialogs.CloseLast(mrOk, QStringLiteral("U"));
    QCOMPARE(f.Selector(), sessions.Sessions());
    QCOMPARE(form->cbSession->currentText(), QStringLiteral("U"));
    QCOMPARE(form->cbSession->currentIndex(), sessions.CurrentIndex());
    QCOMPARE(f.Rows(), 0);

    // A deleted one goes, and nothing is selected.
    f.SelectSession(QStringLiteral("S"));
    form->mSessDel->trigger();
    QCOMPARE(f.dialogs.Dialogs.last().message, QStringLiteral("Удалить \"S\"?"));
    f.dialogs.CloseLast(mrOk);
    QCOMPARE(f.Selector(), QStringList({"T", "U"}));
    QCOMPARE(form->cbSession->currentIndex(), -1);
    QCOMPARE(f.Rows(), 0);
}

void TestSessionWiring::renameThroughTheDialog()
{
    TSessionsWindow f;
    f.AddSession(QStringLiteral("abc"));
    f.AddSession(QStringLiteral("other"));
    f.WriteResult(QStringLiteral("abc"), QStringLiteral("Изм_01"));
    f.Create();
    const TKorvaneForm form = Form(*f.window);
    f.SelectSession(QStringLiteral("abc"));
    form->mListSummary->trigger();
    TfmSummary *summary = f.window->Reports().Summary();
    QVERIFY(summary);
    QVERIFY(summary->ui->lSession->text().contains(QStringLiteral("abc")));

    form->mSessEdit->trigger();
    QCOMPARE(f.InputDefault(), QStringLiteral("abc"));
    f.AnswerInput(QStringLiteral("def"), mrOk);
    QCOMPARE(f.Selector(), QStringList({"def", "other"}));
    QCOMPARE(form->cbSession->currentText(), QStringLiteral("def"));
    QCOMPARE(f.Rows(), 1);
    // The summary window follows the session's new name.
    QVERIFY(summary->ui->lSession->text().contains(QStringLiteral("def")));

    form->mSessCopy->trigger();
    QCOMPARE(f.InputDefault(), QStringLiteral("def_"));
    f.AnswerInput(QStringLiteral("def_"), mrCancel);
    QCOMPARE(f.Selector(), QStringList({"def", "other"}));
    QVERIFY(!f.window->findChild<TfmDlgInput *>());
}

void TestSessionWiring::nameAndNumberFields()
{
    TSessionsWindow f;
    f.AddSession(QStringLiteral("S"));
    f.Create();
    const TKorvaneForm form = Form(*f.window);
    TSessionController &sessions = f.window->Sessions();
    f.SelectSession(QStringLiteral("S"));
    // The settings' base name is in the field and in the controller.
    QCOMPARE(form->eName->text(), QStringLiteral("Изм_"));
    QCOMPARE(sessions.BaseName(), QStringLiteral("Изм_"));

    // Typing changes the base name; leaving the field stores it.
    form->eName->setText(QStringLiteral("Прогон_"));
    QCOMPARE(sessions.BaseName(), QStringLiteral("Прогон_"));
    QVERIFY(!QFileInfo::exists(f.folders.SettingsFileName()));
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(form->eName, &out);
    TLSSettings s(f.folders.SettingsFileName());
    s.Load();
    QCOMPARE(s.BaseTestName, QStringLiteral("Прогон_"));

    form->eNum->setValue(5);
    QCOMPARE(sessions.NextNumber(), 5);
    f.Finish();
    QCOMPARE(f.window->Results().Results().back()->Descr, QStringLiteral("Прогон_05"));
    // The field follows the controller's next number, and the list shows
    // the new run selected.
    QCOMPARE(form->eNum->value(), 6);
    QCOMPARE(form->tw1->currentIndex().row(), f.Rows() - 1);
    QCOMPARE(f.Rows(), 1);
}

void TestSessionWiring::renumberNoticeShowsFinalTimeAgain()
{
    TSessionsWindow f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_01"));
    f.Create();
    const TKorvaneForm form = Form(*f.window);
    f.SelectSession(QStringLiteral("S"));
    f.Finish();
    QCOMPARE(f.dialogs.Dialogs.size(), 1);
    QCOMPARE(f.dialogs.Dialogs[0].type, TMsgDlgType::mtInformation);
    QCOMPARE(form->eNum->value(), 3);
    QVERIFY(form->pnlResultIndicator->isHidden());
    f.dialogs.CloseLast(mrOk);
    QVERIFY(!form->pnlResultIndicator->isHidden()); // shown once the notice is closed
    QVERIFY(f.window->Overlay().tmResultDisplay->isActive());
}

void TestSessionWiring::numberFieldAtMaximum()
{
    TSessionsWindow f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("Изм_100000000"));
    f.Create();
    const TKorvaneForm form = Form(*f.window);
    f.SelectSession(QStringLiteral("S"));
    form->eNum->setValue(100000000);
    f.Finish();
    QCOMPARE(f.window->Results().Results().back()->Descr, QStringLiteral("Изм_100000000_1"));
    QCOMPARE(form->eNum->value(), 100000000);
    QCOMPARE(f.window->Sessions().NextNumber(), 100000000);
}

void TestSessionWiring::listMenuAndMultiSelectButton()
{
    TSessionsWindow f;
    f.AddSession(QStringLiteral("S"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("A"));
    f.WriteResult(QStringLiteral("S"), QStringLiteral("B"));
    f.Create();
    const TKorvaneForm form = Form(*f.window);
    f.SelectSession(QStringLiteral("S"));
    QCOMPARE(f.Rows(), 2);
    QVERIFY(form->btMultiSelect->styleSheet().contains(QStringLiteral("#000000")));
    QTest::mousePress(form->btMultiSelect, Qt::LeftButton);
    QTest::mouseRelease(form->btMultiSelect, Qt::LeftButton);
    QVERIFY(f.window->ResultList().ListMultiselect());
    QVERIFY(form->btMultiSelect->styleSheet().contains(QStringLiteral("#FFFFFF")));

    // The list menu acts on the list view's current row.
    form->tw1->setCurrentIndex(form->tw1->model()->index(0, 0));
    form->mListDel->trigger();
    QCOMPARE(f.dialogs.Messages(), QStringList({"Удалить \"A\"?"}));
    f.dialogs.CloseLast(mrCancel);
    form->tw1->setCurrentIndex(form->tw1->model()->index(1, 0));
    form->mListEdit->trigger();
    QCOMPARE(f.InputDefault(), QStringLiteral("B"));
    f.AnswerInput(QStringLiteral("B"), mrCancel);

    QTest::mousePress(form->btMultiSelect, Qt::LeftButton);
    QTest::mouseRelease(form->btMultiSelect, Qt::LeftButton);
    QVERIFY(!f.window->ResultList().ListMultiselect());
    QVERIFY(form->btMultiSelect->styleSheet().contains(QStringLiteral("#000000")));
}

QTEST_MAIN(TestSessionWiring)
#include "tst_SessionWiring.moc"
