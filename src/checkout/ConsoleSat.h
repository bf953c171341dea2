#pragma once
// The SAT console's work, without a window: the coupons the device never
// accepted sent again, an accepted coupon cancelled within the device's
// thirty minutes (with a supervisor's approval and the sale undone), the
// extract printed again, and the month's package for the accountant.
//
// A coupon is found by its own code, written in a transaction of its own and
// only while it is still in the state it was read in, so neither another
// console nor the till's work is committed or overwritten by it; two senders
// of one coupon take the queue's reservation, and only one reaches the device.
#include "checkout/DMSat.h"
#include "core/data/Autorizacao.h"
#include "fiscal/nfe/EnvioEmail.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

class TConsulta;
class TDados;

struct TCupomSat {
    int codigo = 0, numero = 0, venda = 0, caixa = 0, itens = 0;
    QString situacao, chave, xml, xmlCancelamento, cpf;
    QDate data;
    QTime hora;
    QDateTime ultimaTentativa;
};

class TConsoleSat {
public:
    TConsoleSat(TDados& dados, TDMSat& sat);

    // Raises when the coupon is not there.
    TCupomSat LerCupom(int nota) const;

    // F4: the coupon built from its rows, sent and, accepted, stored. False
    // when nothing went to the device (the operator was told why); raises the
    // device's or the builder's refusal.
    bool TransmitirCupom(int nota);
    // F3: every coupon in the order given; the first failure ends the run
    // (raises) and what was sent before it stays. How many were sent.
    int TransmitirTodos(const QList<int>& notas);

    // F2: the accepted coupon cancelled at the device. `autorizar` asks a
    // supervisor (not asked when the logged user is one). True when it was
    // cancelled; the undoing of the sale and the extract are told apart.
    using TAutorizarSupervisor = TPedirAutorizacao;
    bool CancelarCupom(int nota, const TAutorizarSupervisor& autorizar);
    // True, after warning, when the coupon is older than the device's 30 minutes.
    bool ForaDoPrazoDoSAT(const TCupomSat& c);

    // F5: the sale's extract, or the cancellation's for a cancelled coupon,
    // after the operator confirms. Writes nothing.
    bool ReimprimirExtrato(int nota);

    // The printer of the extracts; tests replace it.
    std::function<void(const QStringList& linhas)> Imprimir;

private:
    void LiberarReserva(const TCupomSat& c);
    void GravarCFeTransmitido(const TCupomSat& c, const QByteArray& xml);
    void GravarCancelamento(const TCupomSat& c, const QByteArray& xml);
    QStringList LinhasDoCancelamento(const TCupomSat& c) const;

    TDados& d;
    TDMSat& m_sat;
};

namespace FechamentoMesSat {
// Where the month goes, under the program folder: "CFe/Remessa/<CNPJ>", the
// month's folder "<yyyymm>" in it (one "<CHAVE>.xml" per coupon and
// "Lista SAT.pdf"), and the archive "<yyyymm>.zip" beside it.
struct TPastasMes {
    QString empresa, mes, zip, lista;
};
TPastasMes PastasDoMes(TDados& dados, const QDate& inicio);
// "Existem SATs não enviados!..." while a coupon of the company's period is
// 'G' or 'O'; empty otherwise.
QString ConferirPendentes(TDados& dados, const QDate& inicio, const QDate& fim);
// The coupons' files, the list and the archive (the XML files only). A coupon
// without XML stops the run before the list and the archive.
TPastasMes Gerar(TDados& dados, const QDate& inicio, const QDate& fim,
                 const std::function<void(int feitos, int total)>& progresso = {});
// The period's accepted and cancelled coupons by situation and number, on
// `q`: NUMERO, SAT_NUMERO_CFE, DATA_EMISSAO, CHAVE, SITUACAO, XML,
// XML_CANCELAMENTO, TOTAL.
void AbrirCuponsDoMes(TConsulta& q, int empresa, const QDate& inicio, const QDate& fim);
// "Lista SAT.pdf": the month's accepted and cancelled coupons.
void GerarListaSatPdf(TDados& dados, const QDate& inicio, const QDate& fim, const QString& arquivo);
// The archive and the list to the accountant.
TResultadoEmail EnviarEmailContador(TDados& dados, const QString& email, const QDate& mes, const TPastasMes& pastas,
                                    const std::function<void(const QString&, int)>& passo = {});
}  // namespace FechamentoMesSat
