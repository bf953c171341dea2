/*
 * Decides how an NF-e, CT-e or MDF-e may be issued when its authoriser is down.
 * ConsultarAutorizador switches the component to one emission form, runs the caller's query and
 * fills a TStatusAutorizador, whose Disponivel and Indisponivel classify the answer. SVCDaUF names
 * the state's backup authoriser, and AplicarFormaEmissao sets on the component only what
 * SVCValidaParaDocumento accepts. The remaining functions keep no state: they look up names,
 * tables and deadlines, read the form from an access key, or clean and measure the user's reason.
 */
#include "fiscal/rules/RegrasContingenciaDFe.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/ClienteSefaz.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
bool Em(const QString& uf, const char* lista) {
    return QString::fromLatin1(lista).split(' ').contains(uf);
}
QString Recortado(const QString& s, int n) { return s.trimmed().left(n).trimmed(); }
}  // namespace

bool TStatusAutorizador::Disponivel() const { return Respondeu && CStat == 107; }

// Not the opposite of Disponivel: another code in the answer, or a failure that was not of
// communication, makes both false, and callers must allow for that third case.
bool TStatusAutorizador::Indisponivel() const {
    if (Respondeu) return CStat == 108 || CStat == 109 || CStat == 113 || CStat == 114;
    return FalhaDeComunicacao;
}

QString TStatusAutorizador::Texto() const {
    if (Respondeu) return QStringLiteral("%1 - %2").arg(CStat).arg(XMotivo.trimmed());
    if (!Erro.trimmed().isEmpty()) return QStringLiteral("sem resposta: ") + Recortado(Erro, 200);
    return QStringLiteral("sem resposta");
}

void TResultadoEnvioDFe::Limpar() { *this = TResultadoEnvioDFe(); }

QString TResultadoEnvioDFe::Texto() const {
    if (CStat != 0) return QStringLiteral("%1 - %2").arg(CStat).arg(XMotivo.trimmed());
    if (!Erro.trimmed().isEmpty()) return Recortado(Erro, 300);
    return QStringLiteral("sem resposta");
}

// The tables name their number, company and reason columns differently, so those names have to be
// taken from here. A value other than CT-e or MDF-e gets the NF-e row.
const TTabelaDFe& TabelaDFe(TDocumentoFiscal doc) {
    static const TTabelaDFe nfe{TDocumentoFiscal::dfNFe, "NFE_MASTER", "NUMERO", "FKEMPRESA", "SERIE", "MOTIVO_CONTIGENCIA", "NFe"};
    static const TTabelaDFe cte{TDocumentoFiscal::dfCTe, "CTE_MASTER", "NUMERO", "FKEMPRESA", "SERIE", "MOTIVO_CONTINGENCIA", "CTe"};
    static const TTabelaDFe mdfe{TDocumentoFiscal::dfMDFe, "MDFE_MASTER", "NUMERO_MDFE", "FK_EMPRESA", "SERIE",
                                 "MOTIVO_CONTINGENCIA", "MDFe"};
    switch (doc) {
    case TDocumentoFiscal::dfCTe: return cte;
    case TDocumentoFiscal::dfMDFe: return mdfe;
    default: return nfe;
    }
}

QString CodigoModeloDFe(TDocumentoFiscal doc) {
    switch (doc) {
    case TDocumentoFiscal::dfCTe: return QStringLiteral("57");
    case TDocumentoFiscal::dfMDFe: return QStringLiteral("58");
    default: return QStringLiteral("55");
    }
}

QString NomeDocumentoDFe(TDocumentoFiscal doc) {
    switch (doc) {
    case TDocumentoFiscal::dfCTe: return QStringLiteral("CT-e");
    case TDocumentoFiscal::dfMDFe: return QStringLiteral("MDF-e");
    default: return QStringLiteral("NF-e");
    }
}

QString ChaveSemPrefixo(const QString& chave) {
    QString c = chave.trimmed().toUpper();
    for (const char* p : {"MDFE", "NFE", "CTE"})
        if (c.startsWith(QLatin1String(p))) return c.mid(int(qstrlen(p)));
    return c;
}

// The emission type is the 35th character of the 44-character key, index 34: a 6 there becomes
// enum value 5. A wrong length or a character outside 2 to 9 gives teNormal, so that result does
// not prove the key valid.
TFormaEmissao TipoEmissaoDaChave(const QString& chave) {
    const QString c = ChaveSemPrefixo(chave);
    if (c.size() != 44) return TFormaEmissao::teNormal;
    const QChar t = c.at(34);
    if (t < QLatin1Char('2') || t > QLatin1Char('9')) return TFormaEmissao::teNormal;
    return TipoEmissaoDoCodigo(t.digitValue());
}

int TipoEmissaoParaCodigo(TFormaEmissao forma) {
    const int i = static_cast<int>(forma);
    return i >= 0 && i <= static_cast<int>(TFormaEmissao::teOffLine) ? i + 1 : 0;
}

// Codes 1 to 9 are the enum values plus one, so the enumerators must keep their order. An unknown
// code becomes teNormal, whereas the inverse function returns 0 for an unknown form.
TFormaEmissao TipoEmissaoDoCodigo(int codigo) {
    if (codigo < 1 || codigo > 9) return TFormaEmissao::teNormal;
    return static_cast<TFormaEmissao>(codigo - 1);
}

// The split differs by document: SP uses SVC-AN for NF-e but SVC-RS for CT-e. teNormal means there
// is no backup to use, which is the result for MDF-e and for an empty or unknown state.
TFormaEmissao SVCDaUF(TDocumentoFiscal doc, const QString& uf) {
    const QString u = uf.trimmed().toUpper();
    if (u.isEmpty()) return TFormaEmissao::teNormal;
    if (doc == TDocumentoFiscal::dfNFe) {
        if (Em(u, "AC AL AP CE DF ES MG PA PB PI RJ RN RO RR RS SC SE SP TO")) return TFormaEmissao::teSVCAN;
        if (Em(u, "AM BA GO MA MS MT PE PR")) return TFormaEmissao::teSVCRS;
    } else if (doc == TDocumentoFiscal::dfCTe) {
        if (Em(u, "AP PE RR MT MS SP")) return TFormaEmissao::teSVCRS;
        if (Em(u, "AC AL AM BA CE DF ES GO MA PA PB PI RJ RN RO SC SE TO MG PR RS")) return TFormaEmissao::teSVCSP;
    }
    return TFormaEmissao::teNormal;
}

bool SVCValidaParaDocumento(TDocumentoFiscal doc, TFormaEmissao forma) {
    if (doc == TDocumentoFiscal::dfNFe) return forma == TFormaEmissao::teSVCAN || forma == TFormaEmissao::teSVCRS;
    if (doc == TDocumentoFiscal::dfCTe) return forma == TFormaEmissao::teSVCRS || forma == TFormaEmissao::teSVCSP;
    return false;
}

QDate InicioOfflineCTe(bool homologacao) { return homologacao ? QDate(2026, 10, 13) : QDate(2026, 11, 16); }

// The start day is included: a CT-e in production is refused on 2026-11-15 and accepted on
// 2026-11-16.
bool ContingenciaOfflineAceita(TDocumentoFiscal doc, bool homologacao, const QDate& data) {
    if (doc == TDocumentoFiscal::dfMDFe) return true;
    if (doc == TDocumentoFiscal::dfCTe) return data >= InicioOfflineCTe(homologacao);
    return false;
}

bool EmissaoSemAutorizacaoPrevia(TDocumentoFiscal doc, TFormaEmissao forma) {
    if (doc == TDocumentoFiscal::dfNFe)
        return forma == TFormaEmissao::teContingencia || forma == TFormaEmissao::teEPEC || forma == TFormaEmissao::teFSDA;
    return forma == TFormaEmissao::teContingencia;
}

// Asks a different question from EmissaoSemAutorizacaoPrevia: an NF-e sent through SVC-AN is true
// here and false there, while an off-line MDF-e is false here and true there.
bool EmitidaEmContingencia(TDocumentoFiscal doc, TFormaEmissao forma) {
    if (doc == TDocumentoFiscal::dfNFe) return forma != TFormaEmissao::teNormal;
    if (doc == TDocumentoFiscal::dfCTe) return forma == TFormaEmissao::teContingencia;
    return false;
}

QString NomeTipoEmissao(TDocumentoFiscal doc, TFormaEmissao forma) {
    switch (forma) {
    case TFormaEmissao::teNormal: return QStringLiteral("Normal");
    case TFormaEmissao::teContingencia:
        return doc == TDocumentoFiscal::dfNFe ? QStringLiteral("FS-IA") : QStringLiteral("Off-line");
    case TFormaEmissao::teSCAN: return QStringLiteral("SCAN");
    case TFormaEmissao::teEPEC: return QStringLiteral("EPEC");
    case TFormaEmissao::teFSDA: return QStringLiteral("FS-DA");
    case TFormaEmissao::teSVCAN: return QStringLiteral("SVC-AN");
    case TFormaEmissao::teSVCRS: return QStringLiteral("SVC-RS");
    case TFormaEmissao::teSVCSP: return QStringLiteral("SVC-SP");
    case TFormaEmissao::teOffLine: return QStringLiteral("Off-line");
    }
    return QStringLiteral("?");
}

QString DescricaoTipoEmissao(TDocumentoFiscal doc, TFormaEmissao forma) {
    switch (forma) {
    case TFormaEmissao::teNormal: return QStringLiteral("emissão normal");
    case TFormaEmissao::teContingencia:
        return doc == TDocumentoFiscal::dfNFe ? QStringLiteral("contingência em formulário de segurança (FS-IA)")
                                              : QStringLiteral("contingência off-line");
    case TFormaEmissao::teSCAN: return QStringLiteral("SCAN (desativado)");
    case TFormaEmissao::teEPEC: return QStringLiteral("contingência EPEC");
    case TFormaEmissao::teFSDA: return QStringLiteral("contingência em formulário de segurança (FS-DA)");
    case TFormaEmissao::teSVCAN: return QStringLiteral("contingência SVC-AN");
    case TFormaEmissao::teSVCRS: return QStringLiteral("contingência SVC-RS");
    case TFormaEmissao::teSVCSP:
        return doc == TDocumentoFiscal::dfCTe ? QStringLiteral("contingência SVC-SP") : QStringLiteral("SVC-SP (não existe mais)");
    case TFormaEmissao::teOffLine: return QStringLiteral("contingência off-line (só NFC-e)");
    }
    return QStringLiteral("tipo de emissão desconhecido");
}

// The order matters: control characters become spaces before runs are collapsed, so a line break
// between two words leaves one space. The cut at 100 can end on a space, hence the second trim.
QString NormalizarJustificativa(const QString& texto) {
    QString s = texto;
    for (QChar& c : s)
        if (c.unicode() < 32) c = QLatin1Char(' ');
    static const QRegularExpression brancos(QStringLiteral(" {2,}"));
    s.replace(brancos, QStringLiteral(" "));
    s = s.trimmed();
    if (s.size() > 100) s = s.left(100).trimmed();
    return s;
}

bool JustificativaValida(const QString& texto) { return NormalizarJustificativa(texto).size() >= 15; }

QString TextoSefazIndisponivel(TDocumentoFiscal doc, const QString& uf) {
    const QString fim = doc == TDocumentoFiscal::dfNFe   ? QStringLiteral("da NF-e")
                        : doc == TDocumentoFiscal::dfCTe ? QStringLiteral("do CT-e")
                                                         : QStringLiteral("do MDF-e");
    const QString u = uf.trimmed().toUpper();
    if (u.isEmpty()) return QStringLiteral("Sefaz da UF indisponível para a autorização ") + fim;
    return QStringLiteral("Sefaz ") + u + QStringLiteral(" indisponível para a autorização ") + fim;
}

int HorasRestantesContingencia(const QDateTime& agora, const QDateTime& inicio) {
    if (!inicio.isValid() || inicio.toMSecsSinceEpoch() <= 0) return -1;
    // Whole elapsed hours are counted down from 168, seven days: 10 h 59 min after the start
    // counts as 10 and leaves 158. The result is 0 once the period is over, and -1 only when there
    // is no usable start.
    const qint64 horas = inicio.secsTo(agora) / 3600;
    return static_cast<int>(qMax<qint64>(0, 168 - horas));
}

bool CStatDenegado(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

// Measures the normalised text, so padding with spaces does not count and the outcome agrees with
// JustificativaValida. Twelve characters give "Faltam 3"; 14 has its own branch for the singular.
// The state is reset first so that an earlier success does not remain.
void ValidarMotivo(const QString& texto, TEstadoCampo& estado) {
    const int n = int(NormalizarJustificativa(texto).size());
    estado.Nivel = TTipoDialogo::tdInfo;
    estado.Libera = false;
    if (n == 0) {
        estado.Texto = QStringLiteral("Informe o motivo, com no mínimo 15 caracteres.");
    } else if (n == 14) {
        estado.Texto = QStringLiteral("Falta 1 caractere para a Sefaz aceitar.");
    } else if (n < 14) {
        estado.Texto = QStringLiteral("Faltam %1 caracteres para a Sefaz aceitar.").arg(15 - n);
    } else {
        estado.Texto = QStringLiteral("Motivo com %1 caracteres - tamanho aceito pela Sefaz.").arg(n);
        estado.Nivel = TTipoDialogo::tdSucesso;
        estado.Libera = true;
    }
}

void ConsultarAutorizador(IComponenteDFe& componente, TDocumentoFiscal doc, TFormaEmissao forma,
                          TStatusAutorizador& status, const TConsultaStatusDFe& consulta) {
    status = TStatusAutorizador();
    status.Forma = forma;
    const QString area = QString::fromLatin1(TabelaDFe(doc).Modulo);
    // The component belongs to the caller, so its form is saved here and put back after the query;
    // otherwise later operations would run under the queried form.
    const TFormaEmissao original = componente.FormaEmissao();
    componente.DefinirFormaEmissao(forma);
    LogPasso(area, QStringLiteral("status do autorizador"),
             NomeTipoEmissao(doc, forma) + QStringLiteral(" | UF ") + componente.UFWebService());
    try {
        consulta(status.CStat, status.XMotivo);
    } catch (const ErroComunicacaoSefaz& e) {
        status.Erro = MensagemDaExcecao(e);
        // Only a communication failure sets this flag, and without it Indisponivel stays false
        // when nothing was answered; this handler therefore has to come before the general one.
        status.FalhaDeComunicacao = true;
    } catch (const std::exception& e) {
        status.Erro = MensagemDaExcecao(e);
    }
    componente.DefinirFormaEmissao(original);
    // Must be set before Disponivel is called, which reads it. A code of 0 counts as no answer,
    // even if the query returned without an exception.
    status.Respondeu = status.CStat != 0;
    if (status.Disponivel())
        LogInfo(area, QStringLiteral("autorizador em operacao"), NomeTipoEmissao(doc, forma) + QStringLiteral(" | ") + status.Texto());
    else
        LogAviso(area, QStringLiteral("autorizador fora de operacao"),
                 NomeTipoEmissao(doc, forma) + QStringLiteral(" | ") + status.Texto());
}

void AplicarFormaEmissao(IComponenteDFe& componente, TDocumentoFiscal doc, TFormaEmissao forma) {
    // Forms that are not an SVC of this document, such as EPEC or off-line, put the component in
    // teNormal. SVC-SP is kept for a CT-e but not for an NF-e.
    componente.DefinirFormaEmissao(SVCValidaParaDocumento(doc, forma) ? forma : TFormaEmissao::teNormal);
}
