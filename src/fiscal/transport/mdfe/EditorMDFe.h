#pragma once
// What the MDF-e editor and its complements dialog write: the manifest's
// header, its carried documents (the totals follow them), its route, and
// the complements (CIOT, seals, toll vouchers, payments with their
// components and bank). Bad input is refused here in Portuguese with
// nothing written; only an open manifest ('A') is changed.
#include "platform/base/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TConexao;

struct TCabecalhoMDFe {
    int Codigo = 0, Numero = 0, Empresa = 0, Transportador = 0, Motorista = 0, IdOrigem = 0, IdDestino = 0;
    QString Situacao, Placa, UFInicio, UFFim, TipoMDFe = QStringLiteral("NFE"), Tipo = QStringLiteral("NENHUM"), Produto, CodBarra,
        Ncm, InfCpl, InfAdFisco, CnpjResponsavel;
    bool CargaPropria = false;
    int UnidadeCarga = 1, TipoCarga = 4, QtdDocumentos = 1;
    Decimal QtdCarga, ValorCarga;
    // "Adicionais": the payment agent's code, the trip's start, the
    // vehicle's category (0 none, 1 to 12), the indicators and who answers
    // for the toll voucher (-1 none, 0 the issuer, 1 the payer).
    QString CodAgPg;
    QDateTime DhIniViagem;
    int CategCombVeic = 0, RespVP = -1;
    bool CanalVerde = false, CarregaPosterior = false, AltoDesempenho = false;
};

struct TDocumentoMDFe {
    int Codigo = 0, Numero = 0, Destinatario = 0;
    QString Chave, NomeDestinatario;
    Decimal Valor, Peso;
};

namespace EditorMDFe {
// The pickers' lists, by name (cities by description).
struct TOpcao {
    int Codigo = 0;
    QString Texto;
};
std::vector<TOpcao> Transportadoras(TConexao& conexao);
std::vector<TOpcao> Motoristas(TConexao& conexao, int transportador);
QStringList Placas(TConexao& conexao);
std::vector<TOpcao> Cidades(TConexao& conexao, const QString& uf);
std::vector<TOpcao> Destinatarios(TConexao& conexao);
// The company's trade name (FANTASIA, else RAZAO), as the MDF-e screens show the issuer.
QString FantasiaDaEmpresa(TConexao& conexao, int empresa);
// The companies by RAZAO (the import by number chooses one).
std::vector<TOpcao> Empresas(TConexao& conexao);
QString TextoSituacao(const QString& situacao);

TCabecalhoMDFe Ler(TConexao& conexao, int codigo);
std::vector<TDocumentoMDFe> Documentos(TConexao& conexao, int codigo);
QStringList Percurso(TConexao& conexao, int codigo);
// "F2 · Gravar": stores the header (raises on bad input or on a number in
// use), then gives the first thing missing for transmission ("Informe os
// itens da NF-e", "Informe a Placa", ...) or empty when it can be sent.
QString Gravar(TConexao& conexao, const TCabecalhoMDFe& cabecalho);
// A document by its 44-digit key; refuses a key already in the manifest.
// QTD_CTE, VALOR_CARGA and QTD_CARGA follow the documents. The new row's code.
int AdicionarDocumento(TConexao& conexao, int codigo, const QString& chave, int destinatario, const Decimal& valor,
                       const Decimal& peso);
// A stored document's row retyped in the grid, with the same checks.
void AlterarDocumento(TConexao& conexao, int codigo, const TDocumentoMDFe& documento);
void RemoverDocumento(TConexao& conexao, int codigo, int documento);
// The route is stored with the manifest: one not yet stored with its carrier
// and its final state takes no route state (the editor stores the header
// first when its fields have both); refused with MensagemPercursoSemCabecalho.
void AdicionarPercurso(TConexao& conexao, int codigo, const QString& uf);
bool PercursoPedeCabecalho(TConexao& conexao, int codigo);
QString MensagemPercursoSemCabecalho();
void RemoverPercurso(TConexao& conexao, int codigo, int posicao);
// The route's rows with their codes, in order; a stored state retyped in the grid.
std::vector<TOpcao> LinhasDoPercurso(TConexao& conexao, int codigo);
void AlterarPercurso(TConexao& conexao, int codigo, int percurso, const QString& uf);

// Complements.
int AdicionarCIOT(TConexao& conexao, int codigo, const QString& ciot, const QString& cnpjCpf);
// A seal of type 0 road, 1 transport unit, 2 cargo unit.
int AdicionarLacre(TConexao& conexao, int codigo, const QString& numero, int tipo = 0);
// A stored CIOT, seal or toll voucher (`linha`) retyped, with the checks of its inclusion.
void AlterarCIOT(TConexao& conexao, int codigo, int linha, const QString& ciot, const QString& cnpjCpf);
void AlterarLacre(TConexao& conexao, int codigo, int linha, const QString& numero, int tipo);
void AlterarValePedagio(TConexao& conexao, int codigo, int linha, const QString& cnpjFornecedor, const QString& documentoPagador,
                        const QString& numeroCompra, const Decimal& valor, int tipo);
struct TComponentePagto {
    int Tipo = 3;   // 0 toll voucher, 1 taxes, 2 expenses, 3 freight, 4 other
    Decimal Valor;
    QString Descricao;
};
struct TPagamentoMDFe {
    QString Nome, CpfCnpj;
    Decimal ValorContrato;
    int IndPag = 0;
    bool AltoDesempenho = false, Antecipa = false;
    std::vector<TComponentePagto> Componentes;
};
// The payment's code.
int AdicionarPagamento(TConexao& conexao, int codigo, const TPagamentoMDFe& pagamento);
// The new row's code. At most one bank row per payment: a second is refused with "Ja existe
// registro bancario para este pagamento.".
int AdicionarBanco(TConexao& conexao, int pagamento, const QString& banco, const QString& agencia, const QString& pix,
                   const QString& cnpjIpef = {});
// The payment with its components and bank row.
void RemoverPagamento(TConexao& conexao, int pagamento);
// One more value component of a payment of an open manifest; its code.
int AdicionarComponente(TConexao& conexao, int pagamento, const TComponentePagto& componente);
// A component or the bank row of a payment of an open manifest.
void RemoverComponente(TConexao& conexao, int componente);
void RemoverBanco(TConexao& conexao, int banco);
// A stored payment (its components left as they are), component or bank row
// retyped, with the checks of its inclusion.
void AlterarPagamento(TConexao& conexao, int pagamento, const TPagamentoMDFe& dados);
void AlterarComponente(TConexao& conexao, int componente, const TComponentePagto& dados);
void AlterarBanco(TConexao& conexao, int linha, const QString& banco, const QString& agencia, const QString& pix, const QString& cnpjIpef);
// A toll voucher: the supplier's CNPJ, the payer's CPF/CNPJ (may be empty),
// the purchase number, its value (above 0) and type 1-4.
int AdicionarValePedagio(TConexao& conexao, int codigo, const QString& cnpjFornecedor, const QString& documentoPagador,
                          const QString& numeroCompra, const Decimal& valor, int tipo = 1);
// The full load's loading and unloading places: postal codes (8 digits
// each), and each one's CPF/CNPJ and state when told; one per manifest.
struct TLocalLotacao {
    QString Documento, Cep, UF;
};
void DefinirLotacao(TConexao& conexao, int codigo, const QString& cepOrigem, const QString& cepDestino);
void DefinirLotacao(TConexao& conexao, int codigo, const TLocalLotacao& carregamento, const TLocalLotacao& descarga);
// Both places; empty when the manifest has no full load.
std::pair<TLocalLotacao, TLocalLotacao> Lotacao(TConexao& conexao, int codigo);

// The rows of each list of the complements dialog, with their columns as shown.
enum class TListaComplemento { CIOT, ValePedagio, Lacres, Pagamentos, Componentes, Banco };
struct TLinhaComplemento {
    int Codigo = 0;
    QStringList Colunas;
};
// `codigo` is the manifest's, or the payment's for Componentes and Banco.
std::vector<TLinhaComplemento> LinhasComplemento(TConexao& conexao, TListaComplemento lista, int codigo);

// The insurers of an open manifest (the "Seguradora" and "Averbação" window):
// who answers for the insurance ("Emitente" or "Tomador"), the insurer's
// CNPJ, name and policy, and its endorsements.
struct TAverbacaoMDFe {
    int Codigo = 0;
    QString Numero;
};
struct TSeguradoraMDFe {
    int Codigo = 0;
    QString Responsavel, Cnpj, Nome, Apolice;
    std::vector<TAverbacaoMDFe> Averbacoes;
};
std::vector<TSeguradoraMDFe> Seguradoras(TConexao& conexao, int codigo);
// Refused (Portuguese, nothing written) unless the manifest is open, the
// responsible one of the two, the CNPJ 14 digits, the name 1 to 30 and the
// policy at most 20 characters. Insured value: the cargo's. The new code.
int AdicionarSeguradora(TConexao& conexao, int codigo, const QString& responsavel, const QString& cnpj, const QString& nome,
                        const QString& apolice);
// A stored insurer retyped, with the same checks.
void AlterarSeguradora(TConexao& conexao, int codigo, int seguradora, const QString& responsavel, const QString& cnpj, const QString& nome,
                       const QString& apolice);
// An endorsement (1 to 40 characters) of one of the manifest's insurers; the new code.
int AdicionarAverbacao(TConexao& conexao, int codigo, int seguradora, const QString& numero);
void AlterarAverbacao(TConexao& conexao, int codigo, int averbacao, const QString& numero);
// An insurer goes with its endorsements.
void RemoverSeguradora(TConexao& conexao, int codigo, int seguradora);
void RemoverAverbacao(TConexao& conexao, int codigo, int averbacao);

// What the complements dialog lists, and removes, of an open manifest.
enum class TTipoComplemento { CIOT, Lacre, ValePedagio, Pagamento, Lotacao };
struct TComplementoMDFe {
    TTipoComplemento Tipo = TTipoComplemento::CIOT;
    int Codigo = 0;
    QString Texto;
};
std::vector<TComplementoMDFe> Complementos(TConexao& conexao, int codigo);
void RemoverComplemento(TConexao& conexao, int codigo, const TComplementoMDFe& complemento);
}  // namespace EditorMDFe
