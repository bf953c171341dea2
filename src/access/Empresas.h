#pragma once
#include <optional>
// The companies (EMPRESA rows): the list's search and count, a new
// company's defaults, the checks before saving, the basic registers seeded
// after a save, the warning when the tax regime changes, and the company
// registry and postal-code look-ups behind an interface whose default answers
// that the service is unavailable.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TConexao;
class TConsulta;
class TConsultaCompartilhada;

// ---- Look-ups -------------------------------------------------------------

struct TDadosCnpj {
    QString razao, fantasia, logradouro, numero, bairro, cidade, uf, cep, email, codigoIbge;
};
struct TEnderecoCep {
    QString tipoLogradouro, logradouro, bairro, cidade, uf, codigoIbge;
};

class IConsultaCadastro {
public:
    virtual ~IConsultaCadastro() = default;
    // Raise Excecao with the service's message when it fails.
    virtual TDadosCnpj BuscaCNPJ(const QString& aCnpj) = 0;
    virtual QList<TEnderecoCep> BuscaCEP(const QString& aCep) = 0;
};

// The look-ups this installation uses: the HTTP services whose addresses the
// program folder's "Servicos.ini" names ([Consultas] CNPJ= and CEP=, with
// {cnpj} and {cep} in place of the number); without them, a look-up that
// answers "serviço indisponível".
std::unique_ptr<IConsultaCadastro> ConsultaCadastroDaInstalacao();

// ---- List -----------------------------------------------------------------

namespace ListaEmpresas {
// Column of the list by index: 0 code, 1 trade name, 2 legal name, 3 city, 4 CNPJ, 5 IE.
QString Coluna(int aIndice);
QString Titulo(int aIndice);
// Where the rows come from for a search: the six listed columns of the companies with
// CODIGO > 0, narrowed by the box's text as parameter :F (or nothing), in the order given.
QString Sql(int aIndice, const QString& aTexto, bool aDescendente, bool aPorParte, QVariant& aFiltro);
QString SqlDaContagem(int aIndice, const QString& aTexto, bool aPorParte, QVariant& aFiltro);
// "1 empresa na lista", "1.234 empresas na lista".
QString TextoDaContagem(qint64 n);
}

// ---- Register -------------------------------------------------------------

struct TRecusaEmpresa {
    QString titulo, mensagem, campo;
    bool Ok() const { return mensagem.isEmpty(); }
};

namespace RegrasEmpresa {
// Segment shown → stored.
const QList<QPair<QString, QString>>& Segmentos();
// The defaults of a new company row.
void PadroesDeNova(TConsultaCompartilhada& q);
// The checks of "Gravar", in order; the first one that fails.
TRecusaEmpresa Conferir(const std::function<QString(const QString&)>& valor);
// Only digits and letters of a typed CNPJ/CPF (blanks, brackets, comma, hyphen, point and slash out).
QString SemPontuacao(const QString& aTexto);
// The basic registers a company needs (unit, brand, group, salesperson);
// each statement on its own, a failure logged and skipped.
void SemearBasicos(TConexao& conexao, int aEmpresa);
// The CNPJ of the accountant registered with an e-mail (case ignored); nothing when none is.
std::optional<QString> CnpjDoContador(TConexao& conexao, const QString& aEmail);
// The warning after a change of regime, or empty when every product has the code.
QString AvisoDoNovoRegime(TConexao& conexao, int aEmpresa, int aCrt);
// Fills the row from the company registry's answer.
void AplicarCnpj(TConsultaCompartilhada& q, TConexao& conexao, const TDadosCnpj& d, QString& aviso);
// The first address of a postal-code answer into the row.
void AplicarCep(TConsultaCompartilhada& q, const TEnderecoCep& e);
// The city of a look-up by its IBGE code or by name; the warning to show when it cannot be linked.
void ResolverCidadeDaConsulta(TConsultaCompartilhada& q, TConexao& conexao, const QString& aCodigoIbge, QString& aviso);
// Before saving: the typed city and UF give ID_CIDADE and ID_UF from the
// table of cities. A code brought by a look-up for a city missing from the
// table is kept; otherwise, when the city is not found, the code is cleared
// and the answer is the warning to show (empty when the city was found).
QString ResolverCidadeDigitada(TConsultaCompartilhada& q, TConexao& conexao);
}
