#include "fiscal/transport/mdfe/ContingenciaMDFe.h"

#include "core/log/Log.h"
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "platform/fiscal/Xml.h"

#include <QStringList>

namespace {
const QString kMDFe = QStringLiteral("MDFe");
const TTabelaDFe& Tabela() { return TabelaDFe(TDocumentoFiscal::dfMDFe); }

TClienteMDFe Cliente(const TComponenteMDFe& c) {
    TConfigClienteMDFe cfg;
    cfg.tpAmb = c.tpAmb;
    cfg.arquivoCAs = c.arquivoCAs;
    cfg.limiteSegundos = c.limiteSegundos;
    return TClienteMDFe(cfg, c.certificado);
}

QString ChaveDoXml(const QByteArray& xml) {
    const qsizetype i = xml.indexOf("Id=\"MDFe");
    return i < 0 ? QString() : QString::fromLatin1(xml.mid(i + 8, 44));
}

QByteArray SoOMDFe(const QByteArray& xml) {
    const qsizetype i = xml.indexOf("<MDFe");
    const qsizetype j = xml.indexOf("</MDFe>");
    return i < 0 || j < 0 ? xml : xml.mid(i, j + 7 - i);
}

void Autorizado(const QByteArray& xml, const TRespostaCTe& r, TResultadoEnvioDFe& res) {
    res.Desfecho = TDesfechoEnvioDFe::dvAutorizado;
    res.CStat = r.protocolo.cStat ? r.protocolo.cStat : r.cStat;
    res.XMotivo = r.protocolo.xMotivo.isEmpty() ? r.xMotivo : r.protocolo.xMotivo;
    res.Protocolo = r.protocolo.nProt.trimmed();
    res.DhRecbto = r.protocolo.dhRecbto;
    res.Xml = QString::fromUtf8(TContingenciaMDFe::ComProtocolo(xml, r.protocolo.xml));
    res.Erro.clear();
}
}  // namespace

QByteArray TContingenciaMDFe::ComProtocolo(const QByteArray& mdfe, const QByteArray& prot) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" +
           SoOMDFe(mdfe) + prot + "</mdfeProc>";
}

TStatusAutorizador TContingenciaMDFe::ConsultarStatus(const TComponenteMDFe& c) {
    TStatusAutorizador s;
    s.Forma = TFormaEmissao::teNormal;
    try {
        const TRespostaCTe r = Cliente(c).StatusServico({});
        s.Respondeu = true;
        s.CStat = r.cStat;
        s.XMotivo = r.xMotivo.trimmed();
    } catch (const ErroComunicacaoSefaz& e) {
        s.FalhaDeComunicacao = true;
        s.Erro = e.Mensagem();
    } catch (const std::exception& e) {
        s.Erro = MensagemDaExcecao(e);
    }
    LogInfo(kMDFe, QStringLiteral("status do autorizador"), s.Texto());
    return s;
}

QByteArray TContingenciaMDFe::AssinarEValidar(const TComponenteMDFe& c, const QByteArray& xml) {
    return AssinarMDFe(xml, *c.certificado, c.pastaEsquemas);
}

void TContingenciaMDFe::Enviar(const TComponenteMDFe& c, const QByteArray& xml, TResultadoEnvioDFe& res) {
    res.Limpar();
    const QString chave = ChaveDoXml(xml);
    LogPasso(kMDFe, QStringLiteral("enviar a Sefaz"), QStringLiteral("chave ") + chave);
    TRespostaCTe r;
    try {
        r = Cliente(c).Autorizar(SoOMDFe(xml));
    } catch (const std::exception& e) {
        res.Erro = MensagemDaExcecao(e);
    }
    const int cStat = r.temProtocolo ? r.protocolo.cStat : r.cStat;
    res.CStat = cStat;
    res.XMotivo = (r.temProtocolo ? r.protocolo.xMotivo : r.xMotivo).trimmed();
    LogInfo(kMDFe, QStringLiteral("retorno Sefaz"), QStringLiteral("cStat=%1 %2 | chave %3").arg(cStat).arg(res.XMotivo, chave));
    if ((cStat == 100 || cStat == 150) && r.temProtocolo && r.protocolo.chNFe == chave) {
        Autorizado(xml, r, res);
    } else if (CStatDenegado(cStat)) {
        res.Desfecho = TDesfechoEnvioDFe::dvDenegado;
    } else if (cStat == 204) {
        if (!ConsultarChave(c, xml, res)) res.Desfecho = TDesfechoEnvioDFe::dvDuplicidade;
    } else if (cStat == 539) {
        res.Desfecho = TDesfechoEnvioDFe::dvDuplicidade;
    } else if (cStat != 0) {
        res.Desfecho = TDesfechoEnvioDFe::dvRecusado;
    } else if (!ConsultarChave(c, xml, res, &res.ConsultaCStat)) {
        res.Desfecho = ErroDeComunicacao(res.Erro) ? TDesfechoEnvioDFe::dvSemResposta : TDesfechoEnvioDFe::dvRecusado;
    }
}

QString TContingenciaMDFe::ChaveDoXml(const QByteArray& xml) { return ::ChaveDoXml(xml); }

bool TContingenciaMDFe::ConsultarChave(const TComponenteMDFe& c, const QByteArray& xml, TResultadoEnvioDFe& res, int* cStat,
                                       QString* motivo) {
    const QString chave = ::ChaveDoXml(xml);
    if (cStat) *cStat = 0;
    if (chave.size() != 44) return false;
    LogPasso(kMDFe, QStringLiteral("consultar a chave na Sefaz"), QStringLiteral("chave ") + chave);
    TRespostaCTe r;
    try {
        r = Cliente(c).ConsultarProtocolo(chave);
    } catch (const std::exception& e) {
        if (res.Erro.isEmpty()) res.Erro = MensagemDaExcecao(e);
        LogAviso(kMDFe, QStringLiteral("consulta da chave"), QStringLiteral("chave %1 | %2").arg(chave, MensagemDaExcecao(e)));
        return false;
    }
    if (cStat) *cStat = r.cStat;
    if (motivo) *motivo = r.xMotivo;
    if (r.cStat != 100 || !r.temProtocolo || r.protocolo.chNFe != chave) return false;
    Autorizado(xml, r, res);
    return true;
}

namespace {
const int kTentativasPendente = 5;
}  // namespace

int TContingenciaMDFe::ResolverNumeroPendente(TConexao& conexao, const TComponenteMDFe& c, const QString& cnpj, int usuario,
                                              QString& mensagem) {
    QStringList linhas;
    int resolvidos = 0;
    for (const TNumeroPendente& p : ListarPendentes(conexao, Tabela())) {
        // A number sent less than 10 minutes ago may still be in the authority's queue.
        if (p.DataHora.secsTo(Relogio::Agora()) < 10 * 60) continue;
        try {
            QString situacao = QStringLiteral("P"), motivo, xml, xmlEvento;
            TResultadoEnvioDFe r;
            int cStat = 0;
            if (ConsultarChave(c, p.Xml.toUtf8(), r, &cStat)) {
                // A cancellation that fails counts as an attempt, like a query without an outcome.
                try {
                    TDmMDFe(conexao, c, usuario)
                        .EnviarCancelamento(p.Chave, r.Protocolo, QStringLiteral("MDF-e substituido por emissao off-line apos falha de "
                                                                                 "comunicacao com a Sefaz"), cnpj);
                    situacao = QStringLiteral("C");
                    motivo = QStringLiteral("Cancelado: o transporte foi documentado pelo MDF-e off-line.");
                    xml = r.Xml;
                    linhas << QStringLiteral("MDF-e %1 (série %2): tinha sido autorizado sem a resposta chegar e foi CANCELADO.")
                                  .arg(p.Numero).arg(p.Serie);
                } catch (const std::exception& e) {
                    motivo = QStringLiteral("Autorizado, cancelamento nao registrado: %1").arg(MensagemDaExcecao(e));
                    xml = r.Xml;
                }
            } else if (cStat == 217) {
                situacao = QStringLiteral("N");
                motivo = QStringLiteral("A Sefaz nao conhece a chave (217): o numero nao foi usado.");
                linhas << QStringLiteral("MDF-e %1 (série %2): não chegou à Sefaz e fica sem uso.").arg(p.Numero).arg(p.Serie);
            } else if (cStat == 101 || cStat == 151 || cStat == 155) {
                situacao = QStringLiteral("C");
                motivo = QStringLiteral("O MDF-e ja constava cancelado na Sefaz (cStat %1).").arg(cStat);
            } else {
                motivo = QStringLiteral("Sem desfecho (cStat %1): %2").arg(cStat).arg(r.Erro);
            }
            // The fifth attempt without an outcome gives up: a person looks at it (as the CT-e's do).
            if (situacao == QLatin1String("P") && p.Tentativas + 1 >= kTentativasPendente) {
                situacao = QStringLiteral("X");
                motivo += QStringLiteral(" | sem desfecho em %1 tentativas: procure o contador.").arg(kTentativasPendente);
                linhas << QStringLiteral("MDF-e %1 (série %2): precisa de atenção -- o motivo está no MDFe.log de hoje.")
                              .arg(p.Numero).arg(p.Serie);
                LogAviso(kMDFe, QStringLiteral("numero pendente: sem desfecho"), QStringLiteral("numero %1: %2").arg(p.Numero).arg(motivo));
            }
            MarcarDesfechoPendente(conexao, Tabela(), p.Codigo, situacao, motivo, true, xml, xmlEvento);
            if (situacao == QLatin1String("N") || situacao == QLatin1String("C")) ++resolvidos;
        } catch (const std::exception& e) {
            LogErro(kMDFe, QStringLiteral("numero pendente: falha ao resolver"),
                    QStringLiteral("numero %1: %2").arg(p.Numero).arg(MensagemDaExcecao(e)));
        }
    }
    mensagem = linhas.join(QLatin1Char('\n'));
    return resolvidos;
}
