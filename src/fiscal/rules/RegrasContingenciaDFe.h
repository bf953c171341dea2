#pragma once
// Rules the NF-e, CT-e and MDF-e share when the state's authoriser does not
// answer: model codes, emission types and their texts, which backup
// authoriser (SVC) serves each state, when a document may be issued without
// prior authorisation, the justification rules and the 168-hour window. No
// database here; the stored state of each document is TContingenciaDFe.
#include "core/dialogs/Dialogo.h"

#include <QDateTime>
#include <QString>
#include <functional>

enum class TDocumentoFiscal { dfNFe, dfCTe, dfMDFe };

// The emission types of the layout, in order: tpEmis = position + 1. The
// second is FS-IA on the NF-e and off-line on the CT-e and MDF-e.
enum class TFormaEmissao { teNormal, teContingencia, teSCAN, teEPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };

// The fiscal component as these rules see it: the emission type it is set
// to and the state its web services answer for.
class IComponenteDFe {
public:
    virtual ~IComponenteDFe() = default;
    virtual TFormaEmissao FormaEmissao() const = 0;
    virtual void DefinirFormaEmissao(TFormaEmissao forma) = 0;
    virtual QString UFWebService() const = 0;
};

// The authoriser's status under one emission type.
struct TStatusAutorizador {
    TFormaEmissao Forma = TFormaEmissao::teNormal;
    bool Respondeu = false;
    int CStat = 0;
    QString XMotivo, Erro;
    // The query raised the engine's no-answer failure (network, time-out, TLS).
    bool FalhaDeComunicacao = false;
    bool Disponivel() const;
    bool Indisponivel() const;
    QString Texto() const;
};

enum class TDesfechoEnvioDFe { dvAutorizado, dvRecusado, dvSemResposta, dvDenegado, dvDuplicidade };

struct TResultadoEnvioDFe {
    TDesfechoEnvioDFe Desfecho = TDesfechoEnvioDFe::dvRecusado;
    int CStat = 0;
    QString XMotivo, Protocolo;
    QDateTime DhRecbto;
    QString Xml, Erro;
    int ConsultaCStat = 0;
    void Limpar();
    QString Texto() const;
};

// Where each document keeps its contingency state: table and column names
// come only from these three values.
struct TTabelaDFe {
    TDocumentoFiscal Doc;
    const char* Tabela;
    const char* ColNumero;
    const char* ColEmpresa;
    const char* ColSerie;
    const char* ColMotivo;
    const char* Modulo;   // log area
};
const TTabelaDFe& TabelaDFe(TDocumentoFiscal doc);

struct TEstadoContingenciaDFe {
    bool Lido = false;
    QDateTime DhContingencia, EnvioSemResposta;   // null when the column is null
    QString Motivo;
    int UltimaRecusa = 0;
};

QString CodigoModeloDFe(TDocumentoFiscal doc);
QString NomeDocumentoDFe(TDocumentoFiscal doc);
// The key without blanks, upper-cased, without a leading MDFE, NFE or CTE.
QString ChaveSemPrefixo(const QString& chave);
// The emission type written in a key (its 35th character); normal when the
// key is not 44 characters or the character is not 2-9.
TFormaEmissao TipoEmissaoDaChave(const QString& chave);
int TipoEmissaoParaCodigo(TFormaEmissao forma);
// The emission type of a tpEmis code 1-9 (normal otherwise).
TFormaEmissao TipoEmissaoDoCodigo(int codigo);
TFormaEmissao SVCDaUF(TDocumentoFiscal doc, const QString& uf);
bool SVCValidaParaDocumento(TDocumentoFiscal doc, TFormaEmissao forma);
QDate InicioOfflineCTe(bool homologacao);
bool ContingenciaOfflineAceita(TDocumentoFiscal doc, bool homologacao, const QDate& data);
bool EmissaoSemAutorizacaoPrevia(TDocumentoFiscal doc, TFormaEmissao forma);
bool EmitidaEmContingencia(TDocumentoFiscal doc, TFormaEmissao forma);
QString NomeTipoEmissao(TDocumentoFiscal doc, TFormaEmissao forma);
QString DescricaoTipoEmissao(TDocumentoFiscal doc, TFormaEmissao forma);
QString NormalizarJustificativa(const QString& texto);
bool JustificativaValida(const QString& texto);
QString TextoSefazIndisponivel(TDocumentoFiscal doc, const QString& uf);
// 168 hours from the entry into contingency, in whole hours; -1 without a start.
int HorasRestantesContingencia(const QDateTime& agora, const QDateTime& inicio);
bool CStatDenegado(int cStat);
// The justification dialog's field state while the user types.
void ValidarMotivo(const QString& texto, TEstadoCampo& estado);

// The status query of a document: runs the component's status service and
// gives cStat and xMotivo (it may raise).
using TConsultaStatusDFe = std::function<void(int& cStat, QString& xMotivo)>;
// Asks the authoriser's status under `forma`, putting the component's own
// emission type back afterwards whatever happens.
void ConsultarAutorizador(IComponenteDFe& componente, TDocumentoFiscal doc, TFormaEmissao forma,
                          TStatusAutorizador& status, const TConsultaStatusDFe& consulta);
// An SVC type valid for the document, else normal.
void AplicarFormaEmissao(IComponenteDFe& componente, TDocumentoFiscal doc, TFormaEmissao forma);
