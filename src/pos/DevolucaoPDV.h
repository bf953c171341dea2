#pragma once
// Quick return at the till: the sale found by its NFC-e key, its number, its
// NFC-e number or the customer's CPF; an open return ('A') with one line per
// returnable sale line; the quantities typed back; and the finishing handed
// to the returns controller, which owns the stock, the money and the return
// NF-e. A return left unfinished is removed.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class TDados;
class TConsulta;

// The sale lines' returned quantities follow the open and finished returns
// pointing to them (an open return already holds what it takes back): each
// set in one statement to the sum over the lines of returns in 'A' or 'F'.
// Those of every sale line return `devolucao` points to, or of one sale line.
// Runs in the caller's write.
void RecalcularQtdDevolvidaVenda(TDados& dados, int devolucao);
void RecalcularQtdDevolvidaDoItemVenda(TDados& dados, int itemVenda);

// Where the money of the return goes: its text on the return and the code
// the controller takes.
struct TDestinoDevolucao {
    QString Opcao;  // as offered on the window
    QString Texto;  // TIPO_DEVOLUCAO
    int Codigo = 0;
};
const QList<TDestinoDevolucao>& DestinosDevolucao();

// What the returns controller answers after finishing.
struct TResultadoDevolucaoPDV {
    QString Resumo;
    Decimal Dinheiro, Credito;
    int NumeroNFe = 0, CodigoNFe = 0;
    QString SerieNFe;
};

// The returns controller of the sales back office, as the till sees it.
// Without it (the default) the till prepares the return and says the
// finishing is not available yet.
class IControladorDevolucao {
public:
    virtual ~IControladorDevolucao() = default;
    // Whether the sale has an authorised fiscal document (its model's text).
    virtual bool VendaTemDocFiscal(int venda, QString& modelo, QString& chave) = 0;
    // Raises the controller's refusals; the return stays open then.
    virtual void FinalizarDevolucaoVenda(int devolucao, int destino, TResultadoDevolucaoPDV& resultado, bool emitirNFe) = 0;
};
void DefinirControladorDevolucao(std::shared_ptr<IControladorDevolucao> controlador);
IControladorDevolucao* ControladorDevolucao();

// The returns' customer identification window (the sales back office's),
// given the sale's CPF as the suggestion: the chosen person's code, 0 when
// none. Without it the till's people search is used.
using TIdentificacaoClienteDevolucao = std::function<int(const QString& cpfSugerido)>;
void DefinirIdentificacaoClienteDevolucao(TIdentificacaoClienteDevolucao identificar);
const TIdentificacaoClienteDevolucao& IdentificacaoClienteDevolucao();

// How a typed search reads: a sale, a list of a CPF's sales, or a warning.
struct TBuscaDevolucao {
    enum TTipo { Venda, ListaCPF, Aviso } Tipo = Aviso;
    int CodigoVenda = 0;
    QString Digitos;  // the CPF searched
    QString Titulo, Mensagem;
};

struct TVendaDoCPF {
    int Codigo = 0;
    QDate Data;
    QString Cliente;
    Decimal Total;
};

class TDevolucaoPDV {
public:
    explicit TDevolucaoPDV(TDados& dados) : d(dados) {}
    ~TDevolucaoPDV();

    // The digits of the text: 44 a key, 11 a CPF, up to 9 a sale (or, with
    // porNFCe, an NFC-e number); anything else is not recognised.
    TBuscaDevolucao Localizar(const QString& texto, bool porNFCe);
    // Up to 30 finished sales, newest first, of the CPF (on the note or the
    // customer's register).
    QList<TVendaDoCPF> VendasDoCPF(const QString& digitos);
    // Opens the return of the sale (discarding an unfinished one loaded
    // before); empty when done, otherwise the warning's title and text.
    std::pair<QString, QString> CarregarVenda(int codigo);

    int Devolucao() const { return m_devolucao; }
    int Venda() const { return m_venda; }
    int Cliente() const { return m_cliente; }
    bool ClienteNaoIdentificado() const;
    QString CPFDaVenda() const { return m_cpf; }
    // "Venda N de dd/mm/yyyy  |  Total R$ ...  |  Saldo devolvível R$ ...  |  Cliente: ..."
    QString Descricao() const;
    // The return's lines for the grid (CODIGO first).
    void PrepararLinhas(TConsulta& consulta);
    // The quantity and condition of one line, committed; raises the refusal
    // of a quantity above the returnable balance.
    void GravarLinha(int linha, const Decimal& qtd, const QString& statusRetorno);
    Decimal TotalADevolver();
    void IdentificarCliente(int cliente);
    // Stores the destination and total, then the controller finishes it.
    TResultadoDevolucaoPDV Finalizar(const TDestinoDevolucao& destino, bool emitirNFe);
    bool Finalizada() const { return m_finalizada; }
    // An unfinished open return goes away (lines and header), errors ignored.
    void Descartar();

private:
    TDados& d;
    int m_devolucao = 0, m_venda = 0, m_cliente = 0;
    bool m_finalizada = false;
    QString m_cpf, m_descricaoVenda;
    QDate m_data;
    Decimal m_totalVenda, m_saldo;
};
