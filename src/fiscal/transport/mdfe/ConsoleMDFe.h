#pragma once
#include "platform/base/Decimal.h"
// The rules of the MDF-e console: its list by period and situation, the
// cancellation and the DAMDFE of a stored manifest. Cancelling an open
// manifest ('A') first asks the authority for its key: an earlier send
// may have been authorised without the answer arriving; an authorised one
// is cancelled by event, only a key the authority does not know is
// cancelled locally.
#include <QDate>
#include <QString>
#include <memory>

class TConexao;
class TConsulta;
struct TComponenteMDFe;

struct TFiltroConsoleMDFe {
    int empresa = 0;
    QDate inicio, fim;
    QString situacao = QStringLiteral("A");
    QString numero;   // digits the number starts with; empty for all
};
// CODIGO, NUMERO_MDFE, SERIE, DATA, CHAVE, PROTOCOLO, PLACA, VALOR_CARGA, SITUACAO; every value a parameter.
std::unique_ptr<TConsulta> ListarMDFe(TConexao& conexao, const TFiltroConsoleMDFe& filtro);

enum class TDesfechoCancelamentoMDFe { PorEvento, Local, Recusado };
// 'T' by event; 'A' as above. Raises on other situations and on a
// justification shorter than 15 characters.
TDesfechoCancelamentoMDFe CancelarMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& justificativa,
                                       int usuario);
// The event menu of an authorised manifest ('T'): a driver, or NF-e keys
// pasted (each 44-digit key once), each event under the key's next
// sequence. Raises when the manifest is not authorised, on bad input and
// on a refused event.
void IncluirCondutorMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& nome, const QString& cpf,
                         int usuario);
// The payment of the transport operation (110116) or its change (110117),
// as the event menu asks it: one component, no bank data.
struct TPedidoPagamentoMDFe {
    bool Alteracao = false;
    QString Nome, CpfCnpj;
    Decimal Contrato{0, 2};
    int IndPag = 0;                 // 0 cash, 1 term
    bool AltoDesempenho = false;    // the payment only; the change goes without
    QString Componente;             // the layout's code: 01..04 or 99
    Decimal ValorComponente{0, 2};
    QString Descricao;
    // Where it is paid (the layout requires it): a PIX key, or bank and branch.
    QString Pix, Banco, Agencia;
};
// Refused (Portuguese, nothing sent) unless the manifest is authorised and
// its carrier a TAC, ETC or CTC, the name given (at most 60), the document
// 11 or 14 digits, the values not negative, the component a layout code and
// a PIX key or a bank and branch given.
void EnviarPagamentoMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const TPedidoPagamentoMDFe& pedido,
                         int usuario);
// The number of keys sent.
int IncluirDFeMDFe(TConexao& conexao, const TComponenteMDFe& componente, int codigo, const QString& chavesColadas, int usuario);
// The PDF of a manifest in T or O, in MDFE_PATH_MDFE; empty for other situations.
QString ImprimirDAMDFE(TConexao& conexao, int codigo);
