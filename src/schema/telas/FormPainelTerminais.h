#pragma once
// "Painel dos Terminais": the manager's view of every copy of the program on
// the shop's computers, in four pages (computers, NFC-e series, local copies,
// pending items of tills that worked without the server), refreshed every
// 10 s while it shows. The rules are TPainelTerminais's.
#include "schema/terminais/PainelTerminais.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QStackedWidget;
class TAbasBS;
class TBotaoBS;
class TGradeBS;
class TModeloConsulta;

class TfrmPainelTerminais : public QDialog {
    Q_OBJECT
public:
    // What the panel needs from the session: who is logged in and may resolve,
    // and the supervisor's authorisation (its user id, 0 when refused).
    struct TSessao {
        int usuario = 0;
        bool supervisor = false;
        std::function<int(const QString& motivo)> autorizarSupervisor;
    };
    TfrmPainelTerminais(TConexao& conexao, TSessao sessao, QWidget* dono = nullptr);

    enum TPagina { pgComputadores, pgSeries, pgCopias, pgPendencias };
    void MostrarPagina(int pagina);
    int Pagina() const;
    // F5 (manual) or the timer (automatic, without logging).
    void Atualizar(bool manual);
    void btAplicarCaixaClick() { Resolver(QLatin1Char('F')); }
    void btDescartarCaixaClick() { Resolver(QLatin1Char('D')); }
    void btCienteClick();
    void CartaoSeriesClick();

    TGradeBS* Grade(int pagina) const { return FPaginas[pagina].grade; }
    TModeloConsulta* Modelo(int pagina) const { return FPaginas[pagina].modelo; }
    QLabel* Resumo(int pagina) const { return FPaginas[pagina].resumo; }
    QLabel* Status(int pagina) const { return FPaginas[pagina].status; }
    QString ValorDoCartao(int i) const;
    QWidget* CartaoSeries() const { return FCartoes[0]; }
    TBotaoBS *btAtualizar = nullptr, *btAplicarCaixa = nullptr, *btDescartarCaixa = nullptr, *btCiente = nullptr,
             *btSair = nullptr;
    QTimer tmAtualizar;
    // The server watch's title when it cannot be reached; empty when it can
    // (the start-up answers from the program's watch; tests give their own).
    std::function<QString()> ServidorFora;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    struct TPaginaTela {
        QString chaveVazia, pesos;
        QStringList campos;
        TGradeBS* grade = nullptr;
        TModeloConsulta* modelo = nullptr;
        QLabel* resumo = nullptr;
        QLabel* status = nullptr;
        QList<TLinhaPainel> linhas;
    };
    QWidget* MontarPagina(int pagina, const QList<std::tuple<const char*, const char*, int>>& colunas, const QString& vazio,
                          const QString& pesos);
    void Carregar(int pagina, const TPaginaPainel& dados, const QString& chave);
    void AtualizarPagina(int pagina, bool manual);
    void AtualizarComputadores(bool manual);
    void AcertarBotoes();
    void Resolver(QChar resolucao);
    int LinhaAtual() const;
    void Status(int pagina, const QString& texto, bool vermelho);

    TPainelTerminais FRegras;
    TSessao FSessao;
    TAbasBS* FAbas = nullptr;
    QStackedWidget* FPilha = nullptr;
    TPaginaTela FPaginas[4];
    QWidget* FCartoes[4] = {};
    QLabel* FValores[4] = {};
    QDateTime FUltimaAtualizacao;
    bool FFalhaRegistrada = false;
};
