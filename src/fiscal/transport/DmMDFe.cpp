#include "fiscal/transport/DmMDFe.h"

#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/OfflineCTe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteMDFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QRegularExpression>
#include <libxml/tree.h>

namespace {
const QString kMDFe = QStringLiteral("MDFe");

QByteArray Assinar(const QByteArray& xml, const TComponenteMDFe& c, const QString& detalhe) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* inf = BuscarXml(RaizXml(doc.get()), "infEvento");
    const QString pasta = c.pastaEsquemas + QStringLiteral("/mdfe/PL_MDFe_300a/");
    auto validar = [&](bool assinado) {
        QStringList e = EsquemaFiscal::Validar(doc.get(), pasta + QStringLiteral("eventoMDFe_v3.00.xsd"), assinado);
        xmlNode* det = BuscarXml(inf, "detEvento");
        for (xmlNode* f = det ? det->children : nullptr; f; f = f->next)
            if (f->type == XML_ELEMENT_NODE) {
                TDocXml s(xmlNewDoc(BAD_CAST "1.0"));
                xmlDocSetRootElement(s.get(), xmlDocCopyNode(f, s.get(), 1));
                e += EsquemaFiscal::Validar(s.get(), pasta + detalhe);
                break;
            }
        if (!e.isEmpty()) throw ErroEsquema(QStringLiteral("Falha na validação do XML pelo schema: ") + e.first(), e);
    };
    AssinaturaXml::Assinar(doc.get(), AtributoXml(inf, "Id"), *c.certificado, [&] { validar(false); });
    validar(true);
    return XmlDoDocumento(doc.get());
}
}  // namespace

TDmMDFe::TDmMDFe(TConexao& conexao, TComponenteMDFe componente, int usuario)
    : m_conexao(conexao), m_comp(std::move(componente)), m_usuario(usuario) {}

bool TDmMDFe::EnviarCancelEncerramento(const QString&, const QString&, const QString&, const QString&) {
    // The event exists in no MDF-e layout this program writes yet.
    throw Excecao(QStringLiteral("O cancelamento do encerramento do MDF-e (evento 110113) ainda não existe no leiaute do MDF-e em uso; "
                                 "nada foi enviado."));
}

bool TDmMDFe::EnviarCancelamento(const QString& chaveDada, const QString& protocolo, const QString& justificativa,
                                 const QString& cnpjEmit) {
    const QString chave = ChaveSemPrefixo(chaveDada);
    QString cnpj = cnpjEmit.toUpper();
    cnpj.remove(QRegularExpression(QStringLiteral("[^0-9A-Z]")));
    if (chave.size() != 44) throw Excecao(QStringLiteral("A chave do MDF-e tem 44 dígitos."));
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    LogPasso(kMDFe, QStringLiteral("enviar evento"), QStringLiteral("cancelamento | chave ") + chave);
    const QByteArray xml = "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><infEvento Id=\"ID110111" +
                           chave.toLatin1() + "001\"><cOrgao>" + chave.left(2).toLatin1() + "</cOrgao><tpAmb>" +
                           QByteArray::number(m_comp.tpAmb) + "</tpAmb><CNPJ>" + cnpj.toLatin1() + "</CNPJ><chMDFe>" + chave.toLatin1() +
                           "</chMDFe><dhEvento>" + FormatarDataHoraUTC(Relogio::Agora()).toLatin1() +
                           "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\">"
                           "<evCancMDFe><descEvento>Cancelamento</descEvento><nProt>" + protocolo.trimmed().toLatin1() +
                           "</nProt><xJust>" + EscaparTextoXml(NormalizarJustificativa(justificativa), false).toUtf8() +
                           "</xJust></evCancMDFe></detEvento></infEvento></eventoMDFe>";
    const QByteArray assinado = Assinar(xml, m_comp, QStringLiteral("evCancMDFe_v3.00.xsd"));
    TConfigClienteMDFe cfg;
    cfg.tpAmb = m_comp.tpAmb;
    cfg.arquivoCAs = m_comp.arquivoCAs;
    cfg.limiteSegundos = m_comp.limiteSegundos;
    const TRespostaCTe r = TClienteMDFe(cfg, m_comp.certificado).EnviarEvento(assinado);
    if (r.cStat != 135 && r.cStat != 136) throw Excecao(QStringLiteral("%1 - %2").arg(r.cStat).arg(r.xMotivo.trimmed()));
    EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
        TConsulta m(m_conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM MDFE_MASTER WHERE CHAVE = :K ORDER BY CODIGO"), &tr);
        m.Param("K").ComoTexto(chave);
        m.Abrir();
        TConsulta i(m_conexao, QStringLiteral("INSERT INTO MDFE_EVENTOS (CODIGO, FK_MDFE_MASTER, TIPO_EVENTO, N_SEQ_EVENTO, DH_EVENTO, N_PROT, "
                                              "XML_EVENTO, CSTAT, X_MOTIVO, USUARIO) VALUES (GEN_ID(GEN_MDFE_EVENTOS, 1), :M, 110111, 1, "
                                              "LOCALTIMESTAMP, :P, :X, :S, :MOT, :U)"), &tr);
        if (m.Vazia()) i.Param("M").Nulo(); else i.Param("M").ComoInteiro(m.Campo(0).ComoInteiro());
        i.Param("P").ComoTexto(r.protocolo.nProt.left(20));
        i.Param("X").ComoTexto(QString::fromUtf8(assinado));
        i.Param("S").ComoInteiro(r.cStat);
        i.Param("MOT").ComoTexto(r.xMotivo.left(255));
        // The user who sent it (not the company's code).
        i.Param("U").ComoInteiro(m_usuario);
        i.Executar();
        TConsulta u(m_conexao, QStringLiteral("UPDATE MDFE_MASTER SET SITUACAO = 'C' WHERE CHAVE = :K"), &tr);
        u.Param("K").ComoTexto(chave);
        u.Executar();
    });
    LogInfo(kMDFe, QStringLiteral("evento registrado"), QStringLiteral("cancelamento | chave %1 | cStat %2").arg(chave).arg(r.cStat));
    return true;
}
