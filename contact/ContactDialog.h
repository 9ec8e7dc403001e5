#pragma once

#include <QDialog>
#include <QHash>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

// The contact dialog: the maker's logo, address, telephone, web site, e-mail and
// social-network pages, adapted to the program's language on every showing.
class ContactDialog : public QDialog {
    Q_OBJECT
public:
    using LanguageIndexSource = std::function<int()>; // the main window's GetActLangNbr
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit ContactDialog(LanguageIndexSource languageIndex, QWidget *parent = nullptr);

    // Replaces the desktop's "open" of web and e-mail addresses (tests observe it here).
    void setUrlOpener(UrlOpener opener);

    void Label3intClick();
    void Label4Click();
    void Image4Click();
    void Image5Click();
    void Image8Click();
    void Image1Click();

    QLabel *imgEN, *imgPL, *imgDE, *imgFR, *imgES, *imgRU;
    QLabel *LabelPL, *LabelINT;
    QLabel *Image7, *LabelPLtel, *LabelINTtel;
    QLabel *Image3, *Label3pl, *Label3int;
    QLabel *Image6, *Label4;
    QLabel *Image4, *Image5, *Image8, *Image1;
    QPushButton *BitBtn1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QLabel *picture(const QString &name, const QRect &geometry);
    QLabel *text(const QString &name, const QString &caption, const QRect &geometry, Qt::Alignment alignment);
    void makeClickable(QLabel *item, void (ContactDialog::*handler)());
    void open(const QString &address);

    LanguageIndexSource languageIndex_;
    UrlOpener opener_;
    QHash<QObject *, void (ContactDialog::*)()> clickHandlers_;
};
