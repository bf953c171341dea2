#pragma once
// The "Novidades desta versão" window: one card per new feature, each with a
// button that opens it through its menu item.
#include "ui/notifications/MenuNovidades.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class TBotaoBS;

// Height of the list: 134 per entry plus 32, at least 120.
int AlturaDaListaDeNovidades(int entradas);

class TFormNovidades : public QDialog {
    Q_OBJECT
public:
    explicit TFormNovidades(QWidget* dono = nullptr);
    const QList<TNovidadeMenu>& Novas() const { return FNovas; }
    QString Escolhido() const { return FEscolhido; }
    QLabel* Vazio() const { return lblVazio; }
    QList<TBotaoBS*> BotoesAbrir() const;
    QString Titulo() const;

protected:
    void wheelEvent(QWheelEvent*) override;

private:
    QList<TNovidadeMenu> FNovas;
    QString FEscolhido;
    class TCabecalhoBS* pnCabecalho;
    QScrollArea* sbLista;
    QLabel* lblVazio;
};

// Opens the window modally; a chosen feature is opened through the main
// form's menu item of that name after it closes.
void MostrarNovidadesDaVersao(QWidget* dono);
