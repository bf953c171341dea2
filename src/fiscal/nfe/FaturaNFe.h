#pragma once
// The invoice of an NF-e: its installments (NFE_FATURA) generated from the
// note total, the receivables they become, and the seam to the boleto
// module, whose default is a program without one.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDados;
class TNotaNFe;

// What the boleto module does for the invoice (a program without it answers
// that there is nothing to write off).
class IBoletosNFe {
public:
    struct TBaixa {
        bool ok = true;
        int quantos = 0;   // boletos written off at the bank
        QString texto;     // the bank's error when not ok
    };
    virtual ~IBoletosNFe() = default;
    virtual bool Existe() const { return false; }
    // The registered boletos of the note's installments (all when parcela is 0).
    virtual TBaixa BaixarBoletosDaFaturaNFe(int nota, const QString& documento, int parcela) {
        (void)nota, (void)documento, (void)parcela;
        return {};
    }
    virtual TBaixa BaixarBoletosOnlineDaNFe(int nota, const QString& documento) {
        (void)nota, (void)documento;
        return {};
    }
    virtual QStringList ParcelasDaNFeEmRemessa(int nota) {
        (void)nota;
        return {};
    }
    // The boletos of the note's installments that have none (`parcela`, an
    // NFE_FATURA code, for one; 0 for all), registered and their PDF stored;
    // the module tells the user itself. A program without it does nothing.
    virtual void GerarBoletosDaFatura(TDados& dados, int nota, int parcela) { (void)dados, (void)nota, (void)parcela; }
    // The boleto of an installment that has one, printed or opened.
    virtual void ImprimirBoletoDaFatura(TDados& dados, int parcela) { (void)dados, (void)parcela; }
};
IBoletosNFe& BoletosNFe();
void DefinirBoletosNFe(std::shared_ptr<IBoletosNFe> modulo);

struct TParcelaNFe {
    QString NUMERO;       // "001"
    QDate DATA_VENCIMENTO;
    Decimal VALOR;
    int CODIGO = 0;
    QString PATH_PDF_BOLETO;   // empty while no boleto was generated
    // "SIM" when the installment has its boleto's PDF, "NÃO" otherwise.
    QString BoletoGerado() const { return PATH_PDF_BOLETO.trimmed().isEmpty() ? QStringLiteral("NÃO") : QStringLiteral("SIM"); }
};
// The note total in n installments due every 30 days from today: each the
// total ÷ n to the cent (ties to the even cent), the last one what the others
// left, so they sum to the total.
std::vector<TParcelaNFe> CalcularParcelasNFe(const Decimal& total, int n, const QDate& hoje);

// What the generation tells the user (empty title: nothing to say).
struct TAvisoFatura {
    QString titulo, mensagem;
    bool erro = false;
};
// Ten years of monthly installments at most.
constexpr int kParcelasMaximasNFe = 120;
// "Gerar parcelas": refuses a count below 1 or above the most first; stops with "Existem
// parcelas com situação alterada!" when a receivable of the note left 'A';
// does nothing for a cash note; otherwise spreads the header values, rewrites
// the installments and, with `gerarReceber`, the receivables, all in one write.
std::vector<TAvisoFatura> GerarParcelasNFe(TDados& dados, TNotaNFe& nota, int n, bool gerarReceber, const QDate& hoje);
class TConexao;
// The note's installments as stored, in their order.
std::vector<TParcelaNFe> ParcelasDaNota(TConexao& c, int nota);
