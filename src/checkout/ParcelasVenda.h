#pragma once
// Receivable titles (CRECEBER) of one payment line of a sale: generating the
// installments, checking that they add up to the line, and deleting them with
// their boletos written off at the bank first.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TDados;

// The boleto module's write-off of a title's boleto at the bank. While the
// module is absent there is nothing to write off and titles are deleted as
// they are.
class IBaixaBoletoParcela {
public:
    virtual ~IBaixaBoletoParcela() = default;
    // True when the title's boleto is written off (or it never had one); false
    // with the bank's reason in `mensagem`. May raise.
    virtual bool BaixarBoletoOnlineDoTitulo(TDados& dados, int titulo, const QString& origem, const QString& documento,
                                            QString& mensagem) = 0;
};
void DefinirBaixaBoletoParcela(std::shared_ptr<IBaixaBoletoParcela> baixa);
IBaixaBoletoParcela* BaixaBoletoParcela();

struct TPedidoParcelas {
    Decimal vValor;       // the payment line's value
    QString eOpcao;       // "Q" cheque, "F" store credit, "C" credit card, "E" debit card
    int idVenda = 0;
    int idForma = 0;
    int idCliente = 0;    // the sale's customer, or the card administrator for "C" and "E"
    int idvendedor = 0;
    int Parcelas = 0;     // edtParcela
    int Intervalo = 0;    // edtIntervalo, days
};

// `valor` in `n` installments of valor / n rounded to cents half away from
// zero, the first absorbing what the rounding left over.
std::vector<Decimal> ValoresDasParcelas(const Decimal& valor, int n);
// CRECEBER.TIPO of an option letter: "C" for "Q", "R" for "C" and "E", "T" otherwise.
QString TipoDoTitulo(const QString& opcao);

// The write posting a sale's money holds the sale's row and has just found
// (or left) it without any title. While this lives, the first generation of
// each payment method inside that write neither looks for titles to delete nor
// locks and counts again: no other screen can have written any under the lock.
// A second generation of the same method takes the whole path, since it must
// delete what the first one wrote.
class TVendaTravadaSemTitulos {
public:
    TVendaTravadaSemTitulos(TDados& dados, int venda);
    ~TVendaTravadaSemTitulos();
    TVendaTravadaSemTitulos(const TVendaTravadaSemTitulos&) = delete;
    TVendaTravadaSemTitulos& operator=(const TVendaTravadaSemTitulos&) = delete;
    // True while the sale is held without titles of the method.
    static bool Vale(const TDados& dados, int venda, int forma);
    static void Gerou(const TDados& dados, int venda, int forma);
    static void Excluiu(const TDados& dados, int venda);
    // True when, while held, titles of the method were generated and none
    // deleted since: they are in the write without reading them back.
    static bool TemTitulosDaForma(const TDados& dados, int venda, int forma);

private:
    static TVendaTravadaSemTitulos* Do(const TDados& dados, int venda);
    const TDados* m_dados;
    int m_venda;
    QList<int> m_formas;  // the methods whose titles were generated since
    bool m_excluiu = false;
    TVendaTravadaSemTitulos* m_anterior;
};

// F2: deletes the line's titles (ExcluirParcelas) and writes the new ones in
// one write. A line's titles are the sale's of its option and its payment
// method: two methods of the same option in one sale (crediário and boleto,
// say) each keep their own. False when nothing was generated: a count or an
// interval of 0 (warned, nothing deleted) or a title whose boleto the bank kept.
bool GerarParcelas(TDados& dados, const TPedidoParcelas& pedido);
// The sale's titles of the option and method, in due-date order.
struct TParcela {
    int Codigo = 0;
    QString Doc;
    QDate Vencimento;
    Decimal Valor;
};
std::vector<TParcela> ParcelasDaVenda(TDados& dados, int venda, const QString& opcao, int forma);
// What the carnê (payment booklet) prints: the sale's titles of the option
// and method with their customer's name and the seller's.
struct TCarne {
    int Venda = 0;
    QString Cliente;   // RAZAO of the titles' customer
    QString Vendedor;  // the seller's name
    std::vector<TParcela> Parcelas;
};
TCarne DadosDoCarne(TDados& dados, int venda, const QString& opcao, int forma);
// An edit of a title in the installments window: its document, due date and
// value, with what remains to be received following the value.
void AlterarParcela(TDados& dados, const TParcela& parcela);
// True (after the warning) when titles exist and their sum differs from `total` to the cent.
bool ParcelasDiferemDoTotal(TDados& dados, int venda, const QString& opcao, int forma, const Decimal& total);
// Deletes the sale's titles of the option and method one by one. Each title's boleto is
// written off at the bank first (when the boleto module exists and the
// program is on the server); only then is its CNAB remittance cancelled and
// the title deleted. A write-off that fails keeps that title and the ones
// after it, tells the operator, and gives false.
bool ExcluirParcelas(TDados& dados, int venda, const QString& opcao, int forma);
