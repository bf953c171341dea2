#pragma once
// The "Configurações Visuais" window: which home cards this company shows
// and how the side menu presents itself.
#include <QDialog>
#include <QList>
#include <QRect>
#include <functional>

class QCheckBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class TCabecalhoBS;
class TBotaoBS;

// Rows of the cards page: two columns filled top to bottom inside a box of
// the given client size (row height within 34 and 44, columns at least 220).
QList<QRect> LinhasDosCards(int quantidade, int larguraCliente, int alturaCliente);

class TfrmConfigVisual : public QDialog {
    Q_OBJECT
public:
    // `permitido` tells whether the user may open a menu item (the main
    // window's item enabled, or no such item); `aoAplicar` rebuilds the main
    // window's cards and side menu after a save.
    TfrmConfigVisual(QWidget* dono, std::function<bool(const QString&)> permitido, std::function<void()> aoAplicar);
    QString TextoSelo() const { return FTextoSelo; }
    const QList<QCheckBox*>& Caixas() const { return FCaixas; }
    QCheckBox* CaixaMenuLateral() const { return caixaMenuLateral; }
    QCheckBox* CaixaAutoRecolher() const { return caixaAutoRecolher; }
    QCheckBox* CaixaAtalhos() const { return caixaAtalhos; }
    QCheckBox* CaixaPastilhas() const { return caixaPastilhas; }
    void Carregar();
    void Gravar();
    void EscolherPrevia(int tag);

protected:
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void MontarCards();
    void Contar();
    void AtualizarMenu();

    TCabecalhoBS* pnCabecalho;
    QTabWidget* pgcVisual;
    QScrollArea* sbCards;
    QCheckBox *caixaMenuLateral, *caixaAutoRecolher, *caixaAtalhos, *caixaPastilhas;
    QLabel *previa0, *previa1;
    QString FTextoSelo;
    QList<QCheckBox*> FCaixas;
    QList<bool> FPermitidos;
    std::function<bool(const QString&)> FPermitido;
    std::function<void()> FAoAplicar;
};
