#pragma once
// "Pagamento TEF": one card or PIX payment pushed to a POS terminal through
// the SuperTEF service, polled until decided or out of time, with its outcome
// shown to the operator and the customer; and "Selecione o Terminal (POS)",
// the picker used when the store has several terminals.
#include "checkout/SuperTEFNoFechamento.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;
class TBotaoBS;
class TDados;
class TDMSuperTEF;
class TPainelBS;

class TfrmSuperTEF : public QWidget {
    Q_OBJECT
public:
    TfrmSuperTEF(TDMSuperTEF& modulo, QWidget* dono = nullptr);
    // Runs the payment; the final status (4 paid, 5 not paid, 999 not found).
    int ExecutarTransacao(const TTransacaoSuperTEF& t, int& id);

    void Preparar(const Decimal& valor, const QString& forma);
    void AtualizarStatus(const QString& operador, const QString& cliente, int progresso);
    void Finalizar(bool sucesso, const QString& mensagem);
    void Esperar(int ms);

    QLabel *rotGlifoForma, *rotTituloTela, *rotFormaPagto, *rotValorTitulo, *rotValor, *rotMsgOperador, *rotMsgCliente,
        *rotMsgDesfecho;
    TPainelBS *pnlNavbar, *pnlPilulaForma, *pnlCartaoValor, *pnlCartaoOperador, *pnlCartaoCliente, *pnlCartaoDesfecho;
    QProgressBar* pbProgresso;
    QTimer* tmrDesfecho;

private:
    void AoTique();
    void PintarDesfecho(QPainter& p);
    QString NomeStatus(int status) const;
    int EscolherPOS(const TTransacaoSuperTEF& t, const QString& forma, TPosDispositivo& pos);

    TDMSuperTEF& m_modulo;
    unsigned FDuracaoMs = 340;
    qint64 FAnimInicio = 0;
    double FAnim = 0;
    quint32 FCorDesfecho = 0;
    QString FGlifoDesfecho;
    bool m_temFonteIcones = false;
};

class TfrmSelecaoPOS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelecaoPOS(QWidget* dono = nullptr);
    static bool Execute(const TClienteTEF& cliente, const QString& linhaCliente, const Decimal& valor, const QString& tipo,
                        TPosDispositivo& escolhido);

    QLabel *lblCliente, *LblClienteVenda, *lblValor, *lblTipo;
    QListWidget* lvPOS;
    TBotaoBS *btnConfirmar, *btnCancelar;
    void Confirmar();

private:
    QVector<TPosDispositivo> FListaPOS;
    TPosDispositivo FPosSelecionado;
    int FIndiceSelecionado = -1;
};

// The card service's charges at the close through these windows; installed at start-up.
void InstalarSuperTEFNoFechamento();
