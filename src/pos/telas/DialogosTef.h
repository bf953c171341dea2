#pragma once
// The card terminal's operator dialogs (a message to acknowledge, a menu, a
// typed field) and the "TEF Digital" window with the operator's and the
// customer's messages and the QR code, all answering the terminal through
// the core's operator interface.
#include "pos/CampoTef.h"
#include "pos/ComponenteTef.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QListWidget;
class TBotaoBS;

class TFormExibeMensagem : public QDialog {
public:
    explicit TFormExibeMensagem(QWidget* dono = nullptr);
    void SetMensagem(const QString& m);
    int fTempoEspera = 0;
    TBotaoBS* btnOK = nullptr;
    QLabel* lblMensagem = nullptr;
    // One tick of the countdown (the timer's, or a test's).
    void Tique();
    void PararContagem();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    qint64 fFinalEspera = 0;
    QTimer m_timer;
};

class TFormMenuTEF : public QDialog {
public:
    explicit TFormMenuTEF(QWidget* dono = nullptr);
    void Preencher(const QString& titulo, const QStringList& opcoes, int selecionado, bool teclasDeAtalho);
    int ItemSelecionado() const;
    QListWidget* lstOpcoes = nullptr;
    bool Voltou() const { return m_voltou; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool UsaTeclasDeAtalho = false;
    bool FNumeroPressionado = false;
    bool m_voltou = false;
};

class TFormObtemCampo : public QDialog {
public:
    explicit TFormObtemCampo(QWidget* dono = nullptr);
    void Preencher(const TCampoPedidoTef& campo, TTipoCampoTef tipo);
    QString Resposta() const;
    QLineEdit* edtResposta = nullptr;
    void accept() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Mudou();
    TTipoCampoTef fTipoCampo = TTipoCampoTef::tcoString;
    QString Mascara;
    int FTamanhoMinimo = 0, FTamanhoMaximo = 0;
    QString m_digitado;
    bool m_mudando = false;
};

class TDados;
// The dialogs and panels of the program's screens, and the receipt printer
// of this computer, installed at start-up.
void InstalarDialogosTef(TDados& dados);
