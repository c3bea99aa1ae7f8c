// Renders the main window with a session whose list shows every mark of a
// row (a shown run, a hidden pale one, a damaged file, a line that cannot be
// drawn, groups named by the file and derived from the name), at 1280 x 800
// and 1024 x 600, into PNG files, for a look at the list:
//   xvfb-run -a build/tests/app/list_marks_screenshot docs/
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "SampleRuns.h"
#include "TempDataFolders.h"

#include "app/KorvaneFmA.h"
#include "KorvaneForm.h"
#include "storage/ResultListModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    TTempDataFolders folders;
    const QString session = QStringLiteral("2026_12_13 Трасса 25 м");
    const QString folder = folders.SessionsPath() + QLatin1Char('/') + session;
    QDir().mkpath(folder);
    const struct {
        const char *Name;
        const char *Group; // empty: derived from the name
        double Friction;
        bool Shown;
        TAlphaColor Color;
    } runs[] = {{"Лыжа1_01", "Лыжа1", 0.30, true, 0xFF1E90FF},  {"Лыжа2_02", "Лыжа2", 0.33, true, 0xFFDC143C},
                {"Лыжа1_03", "Лыжа1", 0.28, false, 0xFFFFF5B0}, {"Лыжа2_04", "Лыжа2", 0.31, true, 0xFF228B22},
                {"Эталон_05", "", 0.29, true, 0xFF8A2BE2},       {"Эталон_06", "", 0.30, false, 0xFF008B8B}};
    for (const auto &run : runs) {
        std::unique_ptr<TLSResult> r = MakeRun25(QString::fromUtf8(run.Name), run.Friction, run.Shown);
        r->Group = QString::fromUtf8(run.Group);
        r->Color = run.Color;
        SaveRunInto(folder, *r);
    }
    // A file cut off after its first segment: loads as damaged.
    {
        std::unique_ptr<TLSResult> r = MakeRun25(QStringLiteral("Лыжа1_07"), 0.30);
        r->Group = QStringLiteral("Лыжа1");
        SaveRunInto(folder, *r);
        QFile f(folder + QStringLiteral("/Лыжа1_07.strc"));
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        f.close();
        bytes.truncate(bytes.indexOf("t1="));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }

    TFakeClock clock;
    TFakeDialogService dialogs;
    for (const auto &[size, file] : {std::pair{QSize(1280, 800), "/list-marks-1280x800.png"},
                                     std::pair{QSize(1024, 600), "/list-marks-1024x600.png"}}) {
        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &clock;
        env.Folders = &folders;
        env.RunBarAvailable = true;
        TfmKorvane w(env);
        w.resize(size);
        Form(w)->cbSession->setCurrentIndex(Form(w)->cbSession->findText(session));
        w.show();
        // The chart would tell this of a run whose smoothed line failed.
        TResultListModel &model = w.Results();
        for (int i = 0; i < model.Count(); ++i)
            if (model.Result(i)->Descr == QStringLiteral("Лыжа2_04"))
                model.SetCurveProblem(model.Result(i), QStringLiteral("Сглаженная линия не построена"));
        QApplication::processEvents();
        w.grab().save(out + QLatin1String(file));
    }
    return 0;
}
