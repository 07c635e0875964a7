// Every caption of every window the menu opens shows whole: no label, check box, option
// or button is narrower than its text (horizontalAdvance), on the screens the program is
// used on. A screen is the platform's, fixed when the program starts: each is walked by
// this program started again on it, which lists the captions it finds cut.

#include "app/fenetres_programme.h"
#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/modeles.h"
#include "platform/filechoice.h"
#include "shell/demarrage.h"
#include "shell/entrees_menu.h"
#include "shell/etat.h"
#include "shell/facceuil.h"
#include "shell/marquesmenu.h"
#include "shell/menupla.h"
#include "shell/registre_fenetres.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"
#include "users/connexion.h"
#include "users/profils_demo.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <iostream>

namespace {

constexpr char walkOption[] = "--ecran";

// The text a control shows: without the ampersand that marks its access key.
QString shown(QString text)
{
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return text.replace(mark, QStringLiteral("\\1"));
}

// The width a caption needs in its control, or 0 when the control shows no plain caption
// on one line.
int needed(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()))
            return 0;
        const int frame = l->width() - l->contentsRect().width();
        return l->fontMetrics().horizontalAdvance(shown(l->text())) + frame + 2 * qMax(0, l->margin());
    }
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return 0;
        const int text = b->fontMetrics().horizontalAdvance(shown(b->text()));
        const QStyle *s = b->style();
        if (qobject_cast<const QCheckBox *>(w))
            return text + s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                 + s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        if (qobject_cast<const QRadioButton *>(w))
            return text + s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                 + s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        if (qobject_cast<const QPushButton *>(w))
            return text + 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    }
    return 0;
}

// "window / control: « text » width < needed" for each caption of the window cut as it
// shows now.
QStringList cutCaptions(QWidget *window, const QString &name)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        const int need = needed(w);
        if (need > w->width()) {
            const QString text = shown(w->property("text").toString());
            cut << QStringLiteral("%1 / %2: « %3 » %4 < %5").arg(name, w->objectName(), text).arg(w->width()).arg(need);
        }
    }
    return cut;
}

// Every tab of the window in turn: a tab's controls are laid out once it shows.
QStringList cutInEveryTab(QWidget *window, const QString &name)
{
    QStringList cut = cutCaptions(window, name);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(10);
            cut << cutCaptions(window, name);
        }
    cut.removeDuplicates();
    return cut;
}

// Quits the window by its quit button, as a user would; some refuse any other close.
void quit(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->objectName().contains(QLatin1String("Quit"), Qt::CaseInsensitive) && b->isVisible() && b->isEnabled()) {
            b->click();
            break;
        }
    if (!window->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

// Logs in on the demo family, opens every window of the menu as the menu opens it, and
// writes the captions cut to the standard output, one a line.
int walkEveryWindow()
{
    fixture::FixtureFamily family;
    const demo::Family &f = family.family();
    demo::remplirFamille(f, 1, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
    users::Ecrire_Profils_Demo(db::Database::open(f.planPath));
    demo::Ecrire_Modeles(f.programDir);
    fixture::DossierCourant folder(f.programDir);
    fixture::PromptsScope prompts;
    app::Enregistrer_Fenetres_Programme();
    shell::MENUPLA menu(shell::Vue_Etat());
    shell::Etapes_Demarrage steps;
    steps.modules = QList<shell::ModuleAcces>{};
    steps.ouvreStock = [] { return app::Ouvre_Stock(); };
    steps.controleMdp = [](const db::Database &base) {
        return users::Controle_MDP(base, shell::Session, shell::Chemins.Code_Appli, [](users::Connexion &c) { c.essayer(QStringLiteral("ADMIN"), QStringLiteral("ADMI")); });
    };
    if (!menu.Form_Load(steps))
        return 2;
    if (QWidget *welcome = shell::Fenetre_Accueil())
        welcome->close();
    menu.show();
    QTest::qWait(50);

    QStringList cut = cutInEveryTab(&menu, QStringLiteral("MENUPLA"));
    for (const shell::EntreeMenu &e : shell::Entrees_Menu()) {
        if (e.fenetre.isEmpty())
            continue;
        if (e.ouverture == shell::Ouverture::Modale) {
            QTimer::singleShot(0, [&cut, &e] {
                if (!QTest::qWaitFor([] { return QApplication::activeModalWidget(); }, 5000))
                    return;
                QTest::qWait(100);
                if (QWidget *w = QApplication::activeModalWidget()) {
                    cut << cutInEveryTab(w, e.fenetre);
                    quit(w);
                }
            });
            shell::Ouvrir_Fenetre(shell::Vue_Etat(), e.nom);
        } else if (QWidget *w = shell::Ouvrir_Fenetre(shell::Vue_Etat(), e.nom)) {
            QTest::qWait(100);
            cut << cutInEveryTab(w, e.fenetre);
            quit(w);
        }
        // Whatever a window left open (a box, a list) is closed before the next one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &menu && w->isVisible())
                w->close();
        QTest::qWait(10);
    }
    shell::Fin_Execution();
    for (const QString &line : std::as_const(cut))
        std::cout << line.toStdString() << '\n';
    return 0;
}

} // namespace

class tst_libelles : public QObject {
    Q_OBJECT

private slots:
    void libellesEntiers_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::newRow("1280x1024") << QSize(1280, 1024);
        QTest::newRow("1024x768") << QSize(1024, 768);
    }
    void libellesEntiers()
    {
        QFETCH(QSize, ecran);
        QProcess walk;
        walk.setProcessChannelMode(QProcess::SeparateChannels);
        walk.start(QCoreApplication::applicationFilePath(),
                   {QString::fromLatin1(walkOption), QStringLiteral("%1x%2").arg(ecran.width()).arg(ecran.height())});
        QVERIFY(walk.waitForFinished(240000));
        const QString err = QString::fromUtf8(walk.readAllStandardError());
        QVERIFY2(walk.exitStatus() == QProcess::NormalExit && walk.exitCode() == 0, qPrintable(err));
        const QStringList cut = QString::fromUtf8(walk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], walkOption) == 0) {
        // The screen of the walk: the offscreen platform's, as its configuration file sets it.
        const QStringList size = QString::fromLatin1(argv[2]).split(u'x');
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("ecran.json"));
        QFile file(config);
        if (size.size() != 2 || !file.open(QIODevice::WriteOnly))
            return 2;
        file.write(QStringLiteral(R"({"screens": [{"name": "ecran", "x": 0, "y": 0, "width": %1, "height": %2,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(size[0], size[1])
                       .toUtf8());
        file.close();
        QByteArray platform = "offscreen:configfile=" + config.toLocal8Bit();
        char platformOption[] = "-platform";
        char *args[] = {argv[0], platformOption, platform.data(), nullptr};
        int count = 3;
        QApplication app(count, args);
        return walkEveryWindow();
    }
    QApplication app(argc, argv);
    tst_libelles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_libelles.moc"
