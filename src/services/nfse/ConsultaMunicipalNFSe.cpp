// The consult and the cancellation of a record at a municipal provider (the
// IPM and ABRASF layouts): the note of a known number, the pending note of an IPM 1.01
// record found by the number the user reads on the city's portal (checked
// against the record before anything is written), and the cancellation by
// number. Every update is conditioned on the state read, so a change made
// meanwhile on another computer is never overwritten.
#include "services/nfse/DmNFSe.h"

#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");
const QString kCRLF = QStringLiteral("\r\n");

QString ValorDaTag(const QString& xml, const QString& tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(abre);
    if (i < 0) return {};
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), i);
    return f < 0 ? QString() : xml.mid(i + abre.size(), f - i - abre.size()).trimmed();
}

// The text of an element, with its tags; the whole text when it is missing.
QString Elemento(const QString& xml, const QString& tag) {
    const qsizetype i = xml.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'));
    if (i < 0) return xml;
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype f = xml.indexOf(fecha, i);
    return f < 0 ? xml.mid(i) : xml.mid(i, f + fecha.size() - i);
}

QString SoDigitos(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

QString ListaDeErros(const TRespostaNFSe& r) {
    QString t;
    for (const TErroNFSe& e : r.Erros) t += e.Codigo + QStringLiteral(" - ") + RepararUtf8ComoAnsi(e.Descricao) + kCRLF;
    return t;
}

QString EmUmaLinha(const QString& t) { return QString(t.left(300)).replace(kCRLF, QStringLiteral(" / ")); }

// The note an IPM-style answer carries.
struct TNotaIPM {
    QString numero, codigo, chave, link, situacaoTexto, situacao, xml;
    QString prestador, tomador, rps;
    Decimal valor = Decimal(-1, 0);
};

TNotaIPM LerNotaIPM(const QString& xml, bool ipm101) {
    TNotaIPM n;
    n.xml = xml;
    const QString nf = ipm101 ? Elemento(xml, QStringLiteral("nf")) : xml;
    n.numero = ValorDaTag(nf, QStringLiteral("numero_nfse"));
    n.codigo = ValorDaTag(nf, QStringLiteral("cod_verificador_autenticidade"));
    n.chave = ValorDaTag(nf, QStringLiteral("chave_acesso_nfse_nacional"));
    n.link = ValorDaTag(nf, QStringLiteral("link_nfse")).replace(QLatin1String("&amp;"), QLatin1String("&"));
    n.situacaoTexto = ValorDaTag(nf, QStringLiteral("situacao_descricao_nfse"));
    n.situacao = n.situacaoTexto.toUpper().contains(QLatin1String("CANCEL")) ? SituacaoNFSe::Cancelada : SituacaoNFSe::Autorizada;
    n.valor = TDmNFSe::TextoParaValor(ValorDaTag(nf, QStringLiteral("valor_total")));
    n.prestador = SoAlfanumericoMaiusculo(ValorDaTag(Elemento(xml, QStringLiteral("prestador")), QStringLiteral("cpfcnpj")));
    n.tomador = SoAlfanumericoMaiusculo(ValorDaTag(Elemento(xml, QStringLiteral("tomador")), QStringLiteral("cpfcnpj")));
    n.rps = ValorDaTag(xml, QStringLiteral("nro_recibo_provisorio"));
    return n;
}

// The note an ABRASF answer carries, in the same shape.
TNotaIPM NotaABRASF(const TRespostaNFSe& r) {
    TNotaIPM n;
    n.xml = r.XmlNFSe;
    n.numero = r.NumeroNota.trimmed();
    n.codigo = r.CodigoVerificacao.trimmed();
    n.situacao = r.NotaCancelada ? SituacaoNFSe::Cancelada : SituacaoNFSe::Autorizada;
    n.situacaoTexto = r.NotaCancelada ? QStringLiteral("CANCELADA") : QStringLiteral("NORMAL");
    return n;
}

bool EhRespostaIPM(const QString& xml) { return xml.contains(QLatin1String("<numero_nfse>")); }

// The record takes the note, only while it is still in the state read. A note
// the city says is cancelled goes in the order's history in the same write, as
// a cancellation made here does: the cancel may have been made on another
// computer that stopped before marking it, or on the city's portal.
bool GravarNotaIPM(TDados& d, int codigo, const QString& situacaoLida, const TNotaIPM& n, const QString& numero) {
    d.Transacao.Iniciar();
    try {
        if (Executar(d,
                     QStringLiteral("update NFSE_MASTER set XML = :X, SITUACAO = :S, NUMERO_NFSE = :N, MOTIVO = case when cast(:LIMPA as "
                                    "integer) = 1 then null else MOTIVO end, CODIGO_VERIFICACAO = coalesce(:V, CODIGO_VERIFICACAO), LINK = coalesce(:L, "
                                    "LINK), CHAVE_NACIONAL = coalesce(:K, CHAVE_NACIONAL) where CODIGO = :C and SITUACAO = :LIDA"),
                     {{"X", n.xml},
                      {"S", n.situacao},
                      {"N", numero.left(20)},
                      {"LIMPA", n.situacao == SituacaoNFSe::Autorizada ? 1 : 0},
                      {"V", TextoOuNulo(n.codigo.left(40))},
                      {"L", TextoOuNulo(n.link.left(300))},
                      {"K", TextoOuNulo(n.chave.left(50))},
                      {"C", codigo},
                      {"LIDA", situacaoLida}}) != 1) {
            DesfazerNivel(d.Transacao);
            return false;
        }
        if (n.situacao == SituacaoNFSe::Cancelada && situacaoLida != SituacaoNFSe::Cancelada) {
            const int os = InteiroDe(Valor(d, QStringLiteral("select FK_OS from NFSE_MASTER where CODIGO = :C"), {{"C", codigo}}));
            TOSController::GravarEvento(d, os, QStringLiteral("FATURAMENTO"),
                                        QStringLiteral("NFS-e %1 CANCELADA na prefeitura (achada pela consulta)").arg(numero));
        }
        d.Transacao.Commit();
        return true;
    } catch (...) {
        DesfazerNivel(d.Transacao);
        throw;
    }
}

const QString kMudouNoMeio = QStringLiteral("O registro mudou de situação durante a consulta. Atualize a lista e consulte de novo.");
}  // namespace

Decimal TDmNFSe::TextoParaValor(const QString& aTexto) {
    QString t = aTexto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto v = Decimal::Ler(t);
    return v ? *v : Decimal(-1, 0);
}

bool TDmNFSe::PendentePedeNumeroIPM(int aNfseMaster) {
    QString msg;
    if (!ConfigurarEmpresa(msg) || !ProvedorIPM101()) return false;
    TConsulta q = Ler(d, QStringLiteral("select SITUACAO, NUMERO_NFSE, PROTOCOLO, ENVIO_SEM_RESPOSTA from NFSE_MASTER where CODIGO = :C"),
                      {{"C", aNfseMaster}});
    if (q.Vazia()) return false;
    // A refused record whose sending got no answer may be a note at the city just the same.
    const QString sit = q.Campo("SITUACAO").ComoTexto().trimmed();
    const bool emAberto = sit == SituacaoNFSe::Pendente || (sit == SituacaoNFSe::Erro && !q.Campo("ENVIO_SEM_RESPOSTA").EhNulo());
    return emAberto && q.Campo("NUMERO_NFSE").ComoTexto().trimmed().isEmpty() && q.Campo("PROTOCOLO").ComoTexto().trimmed().isEmpty();
}

bool TDmNFSe::HidratarMunicipal(int aNfseMaster, QString& oMsg, const QString& aNumeroInformado) {
    TConsulta q = Ler(d, QStringLiteral("select NUMERO_RPS, SERIE_RPS, NUMERO_NFSE, SITUACAO from NFSE_MASTER where CODIGO = :C"),
                      {{"C", aNfseMaster}});
    if (q.Vazia()) {
        oMsg = QStringLiteral("Registro não encontrado.");
        return false;
    }
    const QString rps = q.Campo("NUMERO_RPS").ComoTexto().trimmed();
    QString serie = q.Campo("SERIE_RPS").ComoTexto().trimmed();
    if (serie.isEmpty()) serie = QStringLiteral("1");
    const QString numero = q.Campo("NUMERO_NFSE").ComoTexto().trimmed();
    const QString sit = q.Campo("SITUACAO").ComoTexto().trimmed();
    q.Fechar();
    if (numero.isEmpty()) {
        if (ProvedorIPM101()) return ConsultarPendenteIPM(aNfseMaster, aNumeroInformado, oMsg);
        return ConsultarPendentePorRps(aNfseMaster, rps.toInt(), serie, sit, oMsg);
    }
    TRespostaNFSe r;
    try {
        r = Emissor().ConsultarNumero(numero, serie, LerCampoEmpresa(QStringLiteral("IM")));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("consulta por numero falhou"), QStringLiteral("NFSE_MASTER %1 | %2").arg(aNfseMaster).arg(MensagemDaExcecao(e)));
    }
    const QString xml = r.Envelope.trimmed().isEmpty() ? r.XmlNFSe : r.Envelope;
    const bool abrasf = ProvedorABRASF();
    if (abrasf ? !r.Sucesso || !r.Erros.isEmpty() : !EhRespostaIPM(xml)) {
        oMsg = ListaDeErros(r);
        if (oMsg.isEmpty()) oMsg = QStringLiteral("A prefeitura não devolveu a nota n. %1.").arg(numero);
        return false;
    }
    const TNotaIPM n = abrasf ? NotaABRASF(r) : LerNotaIPM(xml, false);
    const QString numeroDaNota = n.numero.isEmpty() ? numero : n.numero;
    if (!GravarNotaIPM(d, aNfseMaster, sit, n, numeroDaNota)) {
        oMsg = kMudouNoMeio;
        return false;
    }
    SalvarXmlNFSe(xml, false, numeroDaNota, rps);
    oMsg = n.situacaoTexto.isEmpty() ? QStringLiteral("Nota atualizada.") : QStringLiteral("Situação na prefeitura: ") + n.situacaoTexto;
    return true;
}

bool TDmNFSe::ConsultarPendenteIPM(int aNfseMaster, const QString& aNumeroInformado, QString& oMsg) {
    TConsulta q = Ler(d,
                      QStringLiteral("select m.NUMERO_RPS, m.SERIE_RPS, m.PROTOCOLO, m.VALOR_SERVICOS, m.SITUACAO, p.CNPJ DOC_TOMADOR from "
                                     "NFSE_MASTER m left join PESSOA p on p.CODIGO = m.FK_CLIENTE where m.CODIGO = :C"),
                      {{"C", aNfseMaster}});
    if (q.Vazia()) {
        oMsg = QStringLiteral("Registro não encontrado.");
        return false;
    }
    const QString rps = q.Campo("NUMERO_RPS").ComoTexto().trimmed();
    QString serie = q.Campo("SERIE_RPS").ComoTexto().trimmed();
    if (serie.isEmpty()) serie = QStringLiteral("1");
    const QString protocolo = q.Campo("PROTOCOLO").ComoTexto().trimmed();
    const Decimal valor = q.Campo("VALOR_SERVICOS").ComoDecimal();
    const QString sit = q.Campo("SITUACAO").ComoTexto().trimmed();
    const QString tomador = SoAlfanumericoMaiusculo(q.Campo("DOC_TOMADOR").ComoTexto());
    q.Fechar();
    const QString digitado = SoDigitos(aNumeroInformado);
    if (protocolo.isEmpty() && digitado.isEmpty()) {
        oMsg = QStringLiteral("O IPM não consulta a NFS-e pelo RPS. No F6 · Consultar, informe o número da NFS-e que o portal da prefeitura "
                              "mostra para o RPS %1.")
                   .arg(rps);
        return false;
    }
    const QString caminho = protocolo.isEmpty() ? QStringLiteral("pelo número %1 informado").arg(digitado)
                                                : QStringLiteral("pelo código de autenticidade");
    LogPasso(kArea, QStringLiteral("consulta da pendente do IPM 1.01"),
             QStringLiteral("NFSE_MASTER %1 | RPS %2 | %3").arg(aNfseMaster).arg(rps, caminho));
    TRespostaNFSe r;
    try {
        r = protocolo.isEmpty() ? Emissor().ConsultarNumero(digitado, serie, LerCampoEmpresa(QStringLiteral("IM")))
                                : Emissor().ConsultarCodigo(protocolo);
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("consulta da pendente do IPM falhou"),
                 QStringLiteral("NFSE_MASTER %1 | %2").arg(aNfseMaster).arg(MensagemDaExcecao(e)));
    }
    const QString xml = r.Envelope.trimmed().isEmpty() ? r.XmlNFSe : r.Envelope;
    if (!EhRespostaIPM(xml)) {
        oMsg = ListaDeErros(r);
        for (qsizetype i = xml.indexOf(QLatin1String("<codigo>")); oMsg.isEmpty() && i >= 0; i = xml.indexOf(QLatin1String("<codigo>"), i + 1)) {
            const qsizetype f = xml.indexOf(QLatin1String("</codigo>"), i);
            if (f < 0) break;
            oMsg += RepararUtf8ComoAnsi(xml.mid(i + 8, f - i - 8).trimmed()) + kCRLF;
        }
        if (oMsg.isEmpty()) oMsg = QStringLiteral("A prefeitura não devolveu a NFS-e %1.").arg(caminho) + kCRLF;
        oMsg += QStringLiteral("A nota continua PENDENTE: nada foi gravado.");
        LogAviso(kArea, QStringLiteral("consulta da pendente do IPM sem a nota"),
                 QStringLiteral("NFSE_MASTER %1 | %2 | %3").arg(aNfseMaster).arg(caminho, EmUmaLinha(oMsg)));
        return false;
    }
    const TNotaIPM n = LerNotaIPM(xml, true);
    const QString empresa = m_config.cnpj;
    QString diferencas;
    if (n.prestador != empresa) diferencas += QStringLiteral("- prestador %1, e a empresa é %2").arg(n.prestador, empresa) + kCRLF;
    if (n.tomador != tomador) diferencas += QStringLiteral("- tomador %1, e o cliente desta nota é %2").arg(n.tomador, tomador) + kCRLF;
    const Decimal diferenca = n.valor - valor;
    if (diferenca > kMeioCentavo || Decimal() - diferenca > kMeioCentavo)
        diferencas += QStringLiteral("- valor %1, e esta nota é de %2")
                          .arg(QString::number(n.valor.ParaDouble(), 'f', 2), QString::number(valor.ParaDouble(), 'f', 2)) +
                      kCRLF;
    if (!SoDigitos(n.rps).isEmpty() && SoDigitos(n.rps) != rps)
        diferencas += QStringLiteral("- RPS %1, e esta nota é o RPS %2").arg(n.rps, rps) + kCRLF;
    if (!diferencas.isEmpty()) {
        oMsg = QStringLiteral("A NFS-e %1 que a prefeitura devolveu NÃO é a desta nota:").arg(n.numero) + kCRLF + diferencas +
               QStringLiteral("Nada foi gravado: a nota continua PENDENTE. Confira o número no portal da prefeitura.");
        LogAviso(kArea, QStringLiteral("consulta da pendente do IPM devolveu outra nota"),
                 QStringLiteral("NFSE_MASTER %1 | NFS-e %2 | %3").arg(aNfseMaster).arg(n.numero, EmUmaLinha(diferencas)));
        return false;
    }
    if (!GravarNotaIPM(d, aNfseMaster, sit, n, n.numero)) {
        oMsg = kMudouNoMeio;
        return false;
    }
    SalvarXmlNFSe(xml, false, n.numero, rps);
    LogInfo(kArea, QStringLiteral("pendente do IPM fechada pela consulta"),
            QStringLiteral("NFSE_MASTER %1 | RPS %2 | NFS-e %3 | %4 | situacao %5").arg(aNfseMaster).arg(rps, n.numero, caminho, n.situacao));
    oMsg = QStringLiteral("NFS-e %1 localizada %2 e conferida (prestador, tomador e valor).").arg(n.numero, caminho) +
           (n.situacaoTexto.isEmpty() ? QString() : kCRLF + QStringLiteral("Situação na prefeitura: ") + n.situacaoTexto);
    return true;
}

bool TDmNFSe::ConsultarPorRps(int aNumeroRps, const QString& aSerie, QString& oNumeroNFSe, QString& oCodVerif, QString& oMsg) {
    QString xml;
    return ConsultarPorRps(aNumeroRps, aSerie, oNumeroNFSe, oCodVerif, oMsg, xml);
}

bool TDmNFSe::ConsultarPorRps(int aNumeroRps, const QString& aSerie, QString& oNumeroNFSe, QString& oCodVerif, QString& oMsg,
                              QString& oXml) {
    oNumeroNFSe.clear();
    oCodVerif.clear();
    oXml.clear();
    oMsg.clear();
    if (!ConfigurarEmpresa(oMsg)) return false;
    try {
        const TRespostaNFSe r = Emissor().ConsultarRps(aNumeroRps, aSerie);
        if (!r.Erros.isEmpty()) {
            oMsg = ListaDeErros(r);
            return false;
        }
        if (!r.Sucesso || r.NumeroNota.trimmed().isEmpty()) {
            oMsg = QStringLiteral("Provedor nao retornou a nota para o RPS %1.").arg(aNumeroRps);
            return false;
        }
        oNumeroNFSe = r.NumeroNota.trimmed();
        oCodVerif = r.CodigoVerificacao.trimmed();
        oXml = r.XmlNFSe;
        return true;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return false;
    }
}

bool TDmNFSe::ConsultarPendentePorRps(int aNfseMaster, int aRps, const QString& aSerie, const QString& aSituacao, QString& oMsg) {
    QString numero, codigo, xml;
    if (!ConsultarPorRps(aRps, aSerie, numero, codigo, oMsg, xml)) numero.clear();
    if (numero.isEmpty() && !ConsultarLotePorProtocolo(aNfseMaster, aSituacao, numero, codigo, xml, oMsg)) {
        if (oMsg.trimmed().isEmpty())
            oMsg = QStringLiteral("A prefeitura ainda não devolveu o número da NFS-e do RPS %1. Tente de novo daqui a alguns minutos.")
                       .arg(aRps);
        return false;
    }
    if (AmbienteHomologacao()) {
        if (AmbienteDoEnvio(aNfseMaster).isEmpty()) {
            oMsg = QStringLiteral("A homologação da prefeitura tem a NFS-e %1 para o RPS %2, mas este registro é de antes de o sistema "
                                  "guardar o ambiente do envio. Nada foi alterado. Se a nota foi enviada em Produção, volte o Ambiente "
                                  "para Produção e consulte de novo; se era teste, exclua o registro.")
                       .arg(numero)
                       .arg(aRps);
            LogAviso(kArea, QStringLiteral("nota de homologacao achada em registro sem ambiente"),
                     QStringLiteral("NFSE_MASTER %1 | RPS %2").arg(aNfseMaster).arg(aRps));
            return false;
        }
        const QString motivo = QStringLiteral("TESTE OK (homologação): a prefeitura processou o lote de teste e a simulação tem o número %1 "
                                              "- nota sem valor fiscal, NÃO emitida. Mude o Ambiente para Produção para emitir de verdade.")
                                   .arg(numero);
        if (Executar(d, QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :M where CODIGO = :C and SITUACAO = :LIDA"),
                     {{"M", motivo.left(800)}, {"C", aNfseMaster}, {"LIDA", aSituacao}}) != 1) {
            oMsg = kMudouNoMeio;
            return false;
        }
        LogInfo(kArea, QStringLiteral("nota de TESTE achada pelo RPS - fica TESTE OK"),
                QStringLiteral("NFSE_MASTER %1 | RPS %2 | simulacao %3").arg(aNfseMaster).arg(aRps).arg(numero));
        oMsg = QStringLiteral("TESTE OK: a prefeitura processou o RPS %1 em homologação (simulação %2). Nota sem valor fiscal - nada foi "
                              "emitido.")
                   .arg(aRps)
                   .arg(numero);
        return true;
    }
    if (Executar(d,
                 QStringLiteral("update NFSE_MASTER set SITUACAO = '2', NUMERO_NFSE = :N, MOTIVO = null, CODIGO_VERIFICACAO = "
                                "coalesce(:V, CODIGO_VERIFICACAO), XML = coalesce(:X, XML) where CODIGO = :C and SITUACAO = :LIDA"),
                 {{"N", numero.left(20)},
                  {"V", TextoOuNulo(codigo.left(40))},
                  {"X", TextoOuNulo(xml.trimmed().isEmpty() ? QString() : xml)},
                  {"C", aNfseMaster},
                  {"LIDA", aSituacao}}) != 1) {
        oMsg = kMudouNoMeio;
        return false;
    }
    if (!xml.trimmed().isEmpty()) SalvarXmlNFSe(xml, false, numero, QString::number(aRps));
    LogInfo(kArea, QStringLiteral("pendente fechada pela consulta por RPS"),
            QStringLiteral("NFSE_MASTER %1 | RPS %2 | NFS-e %3").arg(aNfseMaster).arg(aRps).arg(numero));
    oMsg = QStringLiteral("NFS-e %1 localizada pelo RPS %2.").arg(numero).arg(aRps);
    return true;
}

bool TDmNFSe::ConsultarLotePorProtocolo(int aNfseMaster, const QString& aSituacao, QString& oNumero, QString& oCodVerif, QString& oXml,
                                        QString& oMsg) {
    const QString protocolo =
        TextoDe(Valor(d, QStringLiteral("select PROTOCOLO from NFSE_MASTER where CODIGO = :C"), {{"C", aNfseMaster}}));
    if (protocolo.isEmpty()) return false;
    TRespostaNFSe r;
    try {
        r = Emissor().ConsultarLote(protocolo);
    } catch (const std::exception& e) {
        oMsg = oMsg.trimmed() + kCRLF + QStringLiteral("Consulta do lote (protocolo %1): ").arg(protocolo) + MensagemDaExcecao(e);
        return false;
    }
    const QString sit = r.SituacaoLote.trimmed();
    const QString ctx = QStringLiteral("NFSE_MASTER %1 | protocolo %2").arg(aNfseMaster).arg(protocolo);
    if (r.Sucesso && !r.NumeroNota.trimmed().isEmpty()) {
        oNumero = r.NumeroNota.trimmed();
        oCodVerif = r.CodigoVerificacao.trimmed();
        oXml = r.XmlNFSe;
        LogInfo(kArea, QStringLiteral("lote fechou a nota pelo protocolo"), ctx + QStringLiteral(" | NFS-e ") + oNumero);
        return true;
    }
    if (r.Sucesso && (sit == QLatin1String("1") || sit == QLatin1String("2"))) {
        oMsg = QStringLiteral("Lote (protocolo %1) ainda em processamento na prefeitura. Tente de novo daqui a alguns minutos.").arg(protocolo);
        return false;
    }
    bool ehNumero = false;
    const bool textual = !sit.isEmpty() && (sit.toInt(&ehNumero), !ehNumero || sit.toInt() < 0);
    if (r.Sucesso && textual && r.Erros.isEmpty()) {
        oMsg = QStringLiteral("O protocolo %1 ainda não trouxe a nota (situação na prefeitura: %2). Nada foi alterado: a nota continua "
                              "pendente. Tente de novo daqui a alguns minutos.")
                   .arg(protocolo, sit);
        LogInfo(kArea, QStringLiteral("protocolo ainda sem a nota"), ctx + QStringLiteral(" | ") + sit);
        return false;
    }
    QString lista;
    bool todosX = !r.Erros.isEmpty();
    for (const TErroNFSe& e : r.Erros) {
        const QString linha = e.Codigo + QStringLiteral(" - ") + RepararUtf8ComoAnsi(e.Descricao) + kCRLF;
        if (!lista.contains(linha)) lista += linha;
        if (!e.Codigo.trimmed().startsWith(QLatin1Char('X'), Qt::CaseInsensitive)) todosX = false;
    }
    if (todosX && !(textual && !r.Sucesso)) {
        oMsg = QStringLiteral("A consulta do lote (protocolo %1) não foi concluída:").arg(protocolo) + kCRLF + lista + kCRLF +
               QStringLiteral("Nada foi alterado: a nota continua pendente. Tente de novo daqui a alguns minutos.");
        LogAviso(kArea, QStringLiteral("consulta do lote nao decidiu"), ctx + QStringLiteral(" | ") + EmUmaLinha(lista));
        return false;
    }
    if (lista.isEmpty()) lista = QStringLiteral("Lote processado sem nota (situação %1).").arg(sit) + kCRLF;
    const QString motivo = QStringLiteral("Lote %1 rejeitado pela prefeitura:").arg(protocolo) + kCRLF + lista;
    if (Executar(d, QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :M where CODIGO = :C and SITUACAO = :LIDA"),
                 {{"M", motivo.left(800)}, {"C", aNfseMaster}, {"LIDA", aSituacao}}) != 1) {
        oMsg = kMudouNoMeio;
        return false;
    }
    LogAviso(kArea, QStringLiteral("lote rejeitado pela prefeitura"), ctx + QStringLiteral(" | ") + EmUmaLinha(lista));
    oMsg = QStringLiteral("A prefeitura REJEITOU o lote (protocolo %1):").arg(protocolo) + kCRLF + lista + kCRLF +
           QStringLiteral("A nota foi marcada com erro. Corrija o que o retorno aponta e fature o serviço de novo.");
    return false;
}

bool TDmNFSe::CancelarNota(const QString& aNumeroNFSe, const QString& aCodVerif, const QString& aSerieRps, int aNumeroRps,
                           const Decimal& aValor, const QDate& aDataEmissao, const QString& aChaveNacional, const QString& aMotivo,
                           QString& oMsg) {
    oMsg.clear();
    try {
        if (!ConfigurarEmpresa(oMsg)) return false;
        if (LayoutNacional()) return CancelarNota(aChaveNacional, aMotivo, oMsg);
        TCancelamentoNFSe c;
        c.numero = aNumeroNFSe.trimmed();
        c.codigoVerificacao = aCodVerif.trimmed();
        c.serieRps = aSerieRps.trimmed();
        c.serieNota = c.serieRps.isEmpty() ? QStringLiteral("1") : c.serieRps;
        c.rps = aNumeroRps;
        c.motivo = aMotivo.trimmed();
        c.valor = aValor.ParaDouble();
        c.emissao = aDataEmissao;
        c.municipio = m_config.ibge;
        c.cnpjPrestador = m_config.cnpj;
        const TRespostaNFSe r = Emissor().CancelarMunicipal(c);
        if (!r.Erros.isEmpty()) {
            oMsg = ListaDeErros(r);
            if (AmbienteHomologacao() && oMsg.contains(QLatin1String("00206")))
                oMsg += kCRLF + QStringLiteral("Ambiente de HOMOLOGAÇÃO: a nota de teste não existe na base da prefeitura, então não há o que "
                                               "cancelar. O pedido foi montado corretamente - o cancelamento só pode ser validado em "
                                               "PRODUÇÃO.");
            return false;
        }
        if (!r.Sucesso) {
            oMsg = QStringLiteral("Provedor nao confirmou o cancelamento.");
            return false;
        }
        SalvarXmlNFSe(r.Envelope, true, c.numero, QString::number(c.rps));
        return true;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return false;
    }
}
