/*
 * Builds the About dialog from the AboutInfo that SystemSetup::about returns for the session. A
 * picture sits on the left, beside a column with the headline, company, web-site link, version and
 * a read-only contacts box, and an OK button accepts the dialog. Clicking the link does not follow
 * its href; it passes the site text to the replaceable linkOpener.
 */
#include "setup/about_window.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/session.h"
#include "setup/system_params.h"
#include "ui/pictures.h"

std::function<void(const QString &)> &TFmAbout::linkOpener()
{
    // A function-local static, created once and returned by reference, so an assignment through
    // linkOpener() affects every later click.
    static std::function<void(const QString &)> open = [](const QString &link) {
        // fromUserInput turns a bare host such as example.org into a full URL before the desktop
        // opens it.
        QDesktopServices::openUrl(QUrl::fromUserInput(link));
    };
    return open;
}

TFmAbout::TFmAbout(const Session &s, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFmAbout"));
    const AboutInfo info = SystemSetup::about(s);
    setWindowTitle(info.caption);

    auto *Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // An empty path, or a file that does not load as an image, falls back to the built-in login
    // picture.
    QPixmap picture = info.picture.isEmpty() ? QPixmap() : QPixmap(info.picture);
    if (picture.isNull())
        picture = ui::pictures::loginPicture();
    // The picture is scaled to fit within 240 by 240 keeping its proportions, e.g. 480x320 becomes
    // 240x160.
    Image1->setPixmap(picture.scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    QLabel *comment = label("comment", info.headline);
    QFont big = comment->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    comment->setFont(big);
    QLabel *lblCompany = label("lblCompany", info.company);
    // The href is only a placeholder, and the site text is HTML-escaped so characters such as &
    // show literally.
    lb30 = label("lb30", QStringLiteral("<a href=\"#\">%1</a>").arg(info.website.toHtmlEscaped()));
    lb30->setTextFormat(Qt::RichText);
    lb30->setCursor(Qt::PointingHandCursor);
    const QString site = info.website;
    // The site is copied into the lambda, and an empty site makes the click do nothing.
    connect(lb30, &QLabel::linkActivated, this, [site] {
        if (!site.isEmpty())
            linkOpener()(site);
    });
    QLabel *Label9 = label("Label9", info.version);
    auto *Memo1 = new QPlainTextEdit(info.contacts.join(QLatin1Char('\n')), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);

    auto *close = new QPushButton(s.text(QStringLiteral("bitbtn"), QStringLiteral("OK")), this);
    close->setObjectName(QStringLiteral("btnOK"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{comment, lblCompany, lb30, Label9})
        text->addWidget(w);
    text->addWidget(Memo1, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top, 1);
    v->addLayout(buttons);
}
