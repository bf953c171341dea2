#pragma once
// The card-payment component under the card-terminal core: it talks to the
// computer's card-network manager, asks the operator through the core's
// dialogs, keeps the answers of each operation in its working folder until
// they are confirmed or undone, and hands back what the terminal answered.
#include "core/data/Tef.h"
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// What the terminal answered for one transaction.
struct TRespostaTef {
    QString Cabecalho;  // "CRT" a payment, "ADM" an administrative one
    bool Sucesso = false, TransacaoAprovada = false;
    bool PrecisaConfirmar = false;
    QString NSU, Rede, RedeCNPJ, RedeCod, Bandeira, CodigoAutorizacao, CodigoPIX, DonoCartao, StatusTexto, BIN;
    QString InformacaoCampo50;  // the manager's record number
    QString TextoOperador;
    int Parcelas = 0;
    Decimal Valor;
    QDateTime DataHora, DataHoraComprovante;
    bool Debito = false, Credito = false;
    QStringList ViaEstabelecimento, ViaCliente;
    qint64 NumeroRequisicao = 0;
    QString ReferenciaFinalizacao, Estabelecimento;
};

// One payment asked of the terminal.
struct TPedidoPagamentoTef {
    QString Identificador;        // the payment line's code
    qint64 ValorDezMilesimos = 0;  // the value times 10,000
    bool Carteira = false;         // digital wallet (PIX through the terminal)
    bool Credito = false, Debito = false, Voucher = false;
    int Financiamento = 0;  // 1 cash ... 5 issuer credit; 0 undefined
    int Parcelas = 0;
};

// A field the terminal asks the operator to type.
struct TCampoPedidoTef {
    QString Titulo, Mascara, Inicial;
    int Minimo = 0, Maximo = 0;
    bool Ocultar = false;
    QString TipoEntrada;  // "leitura", "numerico", "alfabetico", "alfanumerico" or other
};

// The operator's side of an operation: the dialogs, the panels and the
// printer. The default (no screen) declines every question.
class IOperadorTef {
public:
    virtual ~IOperadorTef() = default;
    // A display time of 0 or more: a message to acknowledge; negative: the panels
    // ("todas", "operador" or "cliente").
    virtual void Mensagem(const QString& texto, const QString& tela, int milissegundos) = 0;
    // The chosen index; -2 back, -1 cancelled.
    virtual int Menu(const QString& titulo, const QStringList& opcoes, int selecionado) = 0;
    // False when cancelled.
    virtual bool Campo(const TCampoPedidoTef& campo, QString& resposta) = 0;
    virtual void QRCode(const QString& dados) = 0;
    virtual bool Perguntar(const QString& titulo, const QString& texto, const QString& sim, const QString& nao) = 0;
    virtual void Imprimir(const QString& texto) = 0;
    // The operation is over: whatever shows the terminal's progress goes away.
    virtual void Terminou() {}
};
std::shared_ptr<IOperadorTef> OperadorTefPadrao();

class IComponenteTef {
public:
    virtual ~IComponenteTef() = default;
    // Raises the reason when it cannot start.
    virtual void Inicializar(const TConfiguracaoTef& config, int gerenciador, IOperadorTef& operador) = 0;
    virtual void DesInicializar() = 0;
    virtual bool Inicializado() const = 0;
    virtual QString PastaDeTrabalho() const = 0;
    // True when the call went through (the answer tells approval).
    virtual bool EfetuarPagamento(const TPedidoPagamentoTef& pedido, IOperadorTef& operador, TRespostaTef& resposta) = 0;
    virtual bool Administrativo(IOperadorTef& operador, TRespostaTef& resposta) = 0;
    // The third leg with the status given, and its undo.
    virtual void Confirmar(const TRespostaTef& resposta, const QString& status) = 0;
    virtual void Desfazer(const TRespostaTef& resposta, const QString& status) = 0;
};

// The component that talks to the card-network manager's service at the
// computer's server address ("host:port"), one JSON object a line.
std::unique_ptr<IComponenteTef> CriarComponenteTefServico(const QString& pastaDeTrabalho);
