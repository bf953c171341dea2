#pragma once
// The compiled-in catalogue of features recent versions introduced and the
// rules that mark the main menu with them: a feature is new for the first
// three corrections after its debut within the same major version.
#include <QList>
#include <QString>

class QMenu;
class QAction;
class QWidget;

enum class TFeitioRelatorio { frLista, frPainel };

struct TNovidadeMenu {
    QString Item;
    QString Titulo;
    QString Resumo;
    QString Onde;
    QString Versao;
    TFeitioRelatorio Feitio;
};

class TMenuNovidades {
public:
    static QList<TNovidadeMenu> Catalogo();
    // The running program's version as "major.minor.correction".
    static QString VersaoInstalada();
    static bool EhNova(const QString& aVersaoEstreia);
    // Rule on two version texts ("v" prefix allowed); unreadable ones are never new.
    static bool EhNovaEm(const QString& aVersaoEstreia, const QString& aInstalada);
    static QList<TNovidadeMenu> Novas();
    static int TotalNovas();
    // The badge an item of the catalogue carries: "NOVO", "Painel" or empty.
    static QString Selo(const TNovidadeMenu& n);
    // A caption with a badge after a tab (the base is cut at the first tab).
    static QString ComSelo(const QString& aTexto, const QString& aSelo);

    // Menu marks on a tree of actions found by object name.
    static void Aplicar(QWidget* aMenu);
    static void LimparSelos(QWidget* aMenu);
    static void AjustarItemDeNovidades(QAction* aItem);
};
