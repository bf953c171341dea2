#pragma once
#include <functional>
// Waiting windows: the "Aguarde" status window with its spinner and optional
// progress bar, and the single shared loading overlay. Both darken the form
// behind them with a veil and keep the screen painted while the caller works.
#include "ui/kit/Veu.h"

#include <QEventLoop>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

// Measures and rules of the waiting windows.
namespace Espera {
// Trimmed, "Aguarde" when blank, trailing dots removed.
QString MensagemLimpa(const QString& texto);
// Client width for a label text width: text + 108, kept within 372..640.
int LarguraDoStatus(int larguraTexto);
// Alpha of spinner dot i at a phase: the current dot opaque, the one before it 50.
int AlfaDoPonto(int i, int fase);
QPoint CentroDoPonto(int i, int cy);
// Width of the filled part of a progress track.
int LarguraPreenchida(int posicao, int maximo, int larguraTrilha);
void PintarFundoEGiro(QPainter& p, int largura, int altura, int fase);
// Where a waiting window of this size goes: over the active form, else the
// main form, else the screen's work area.
QPoint Centro(const QWidget* janela, const QSize& tamanho);
}

class TfrmStatus : public QWidget {
    Q_OBJECT
public:
    TfrmStatus();
    ~TfrmStatus() override;
    void ShowStatus(const QString& mensagem, int maxProgresso, bool modal);
    void UpdateProgress(int progresso);
    void UpdateMessage(const QString& mensagem, bool animar = true);
    void CloseStatus();
    QString Mensagem() const { return m_mensagem; }
    int Fase() const { return m_fase; }
    bool ProgressoDeterminado() const { return m_progresso->property("Tag").toInt() == 1; }
    QLabel* Rotulo() const { return m_rotulo; }
    QProgressBar* Progresso() const { return m_progresso; }
    void Avancar();   // one timer tick

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    // A window that asks the operator (modal) opening while the status is up
    // puts the status aside until it closes: the wait never covers a question.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Dimensionar();
    void Centralizar();
    bool m_modal = false;
    bool m_aberta = false;
    bool m_deLado = false;   // hidden under a window that asks, not closed
    QList<QPointer<QWidget>> m_porCima;
    QString m_mensagem, m_ultimoTexto;
    int m_fase = 0;
    TVeu* m_veu = nullptr;
    QLabel* m_rotulo;
    QProgressBar* m_progresso;
    QTimer m_timer;
    QEventLoop* m_laco = nullptr;
};

class TFrmLoading : public QWidget {
    Q_OBJECT
public:
    TFrmLoading();
    ~TFrmLoading() override;
    void Definir(const QString& titulo, const QString& detalhe);
    QString Titulo() const { return m_titulo; }
    QString Detalhe() const { return m_detalhe; }
    void Avancar();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer m_timer;
    int m_fase = 0;
    QString m_titulo = QStringLiteral("Aguarde");
    QString m_detalhe;
    TVeu* m_veu = nullptr;
};

// A status window driven by texts: the first text shows it, the next ones
// update it, an empty text closes it.
std::function<void(const QString&)> JanelaDeStatusPorTexto();
// The data module's slow steps (the card terminal's start-up) show this
// status window (MostrarStatus / FecharStatus of the neighbour services).
void InstalarStatusDosServicos();

void MostrarAguarde(const QString& titulo, const QString& detalhe = {});
void AtualizarAguarde(const QString& titulo, const QString& detalhe = {});
void FecharAguarde();
TFrmLoading* AguardeAtual();
