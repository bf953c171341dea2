#pragma once
#include "pos/DesfazimentoTef.h"
// The card-terminal core ("TEF Digital"): card, wallet and voucher payments
// of a sale through the card-payment component, their confirmation or undo
// when the sale ends, the receipts, the administrative menu, and the
// transaction's data recorded on the sale's payment line.
#include "core/data/Tef.h"
#include "pos/ComponenteTef.h"

#include <QStringList>
#include <memory>

class TDados;

enum class TStatusVenda { stsLivre, stsIniciada, stsEmPagamento, stsCancelada, stsAguardandoTEF, stsOperacaoTEF, stsFinalizada };

// The company settles cards through the SuperTEF service (EMPRESA.SUPER_TEF_ATIVO 1).
bool EmpresaUsaSuperTef(TDados& dados);

// The thirteen card-network managers, by TEF_GERENCIADOR.
const QStringList& GerenciadoresTef();

// What the payment index asks of the terminal ("4" reads as "04"); raises
// "Índice de pagamento TEF desconhecido: " for any other index.
TPedidoPagamentoTef PedidoDoIndice(const QString& indice, int tipoFinanciamento, int parcelas, const Decimal& valor);
// The value as ten-thousandths of the currency, rounded.
qint64 ValorEmDezMilesimos(const Decimal& valor);
// Whether the customer's copy prints: 0 always, 1 ask, anything else never.
bool ImprimeViaCliente(int regra, IOperadorTef& operador);

class TTefDigital : public ITef {
public:
    TTefDigital(TDados& dados, std::unique_ptr<IComponenteTef> componente, std::shared_ptr<IOperadorTef> operador);

    bool Iniciado() const override;
    void ConfigurarTEF(const TConfiguracaoTef& config) override;
    QString NomeDaAplicacao() const override;
    QString VersaoDaAplicacao() const override;
    QString DiretorioPGWeb() const override;
    void AtivarTEF(int FTipo) override;

    TStatusVenda StatusVenda() const { return m_status; }
    QString Caption() const { return m_caption; }
    // One card payment for the payment line `FCodigo`; true only when approved
    // and recorded (a transaction approved but not recorded is undone).
    bool AdicionarPagamento(const QString& Indice, int TipoFinanciamento, int AParcelas, const Decimal& AValor, int FCodigo);
    // Confirms every transaction of the sale and prints the receipts; a
    // failure undoes them.
    void FinalizarVenda();
    void CancelarVenda();
    void Administrativo();
    IOperadorTef& Operador() { return *m_operador; }
    // Approved payments of the sale still waiting for their confirmation.
    bool EmPagamento() const { return !m_pendentes.isEmpty(); }
    // The transactions `nsus` a dead run left in the working folder without
    // their third leg (the start undid nothing: its treatment is off) join
    // the sale's, to be confirmed or undone with it.
    void RetomarPendentes(const QStringList& nsus);

private:
    void GravarNaLinha(int codigo, const QString& indice, const TRespostaTef& r);
    void ImprimirComprovantes(const TRespostaTef& r);
    void LiberarLinhasDesfeitas();
    void SepararPendentesDeVendasFechadas();
    void ConfirmarPendentesDeVendasFechadas();
    void DevolverPendentesDeVendasFechadas();
    TDados& d;
    std::unique_ptr<IComponenteTef> m_componente;
    std::shared_ptr<IOperadorTef> m_operador;
    TConfiguracaoTef m_config;
    TStatusVenda m_status = TStatusVenda::stsLivre;
    QString m_caption = QStringLiteral("TEF Digital");
    QList<TRespostaTef> m_pendentes;  // approved payments of the sale, not confirmed yet
    QStringList m_deixadasAoConfigurar;  // NSUs a dead run left unconfirmed in the working folder
    // Of those, the ones a closed sale was paid with, held out of the start's
    // undo until the terminal is up to confirm them (the sale's code with each).
    QList<std::pair<TRespostaSalva, int>> m_deVendasFechadas;
};
