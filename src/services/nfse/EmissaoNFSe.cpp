// The engine's transport to the configured provider and the national
// recovery of a note whose answer was lost: the DPS identifier of a record is
// asked again, and the note it produced is stored when it is the record's.
#include "services/nfse/DmNFSe.h"
#include "services/nfse/EventosNacionaisNFSe.h"

#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "fiscal/nfe/CertificadoLocal.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <mutex>

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");

std::mutex travaLocal;
struct TNacionalLocal {
    QString base, ca, pastaCertificados;
    QString baseIPM, caIPM;
    QString baseISSNet, caISSNet;
};

bool BaseLocalAceita(const QString& base) {
    const QUrl u(base);
    return u.scheme() == QLatin1String("https") && u.host() == QLatin1String("127.0.0.1") && u.port() > 0;
}
TNacionalLocal& Local() {
    static TNacionalLocal l;
    return l;
}

QString Tag(const QString& xml, const QString& tag) {
    const QString abre = QLatin1Char('<') + tag + QLatin1Char('>');
    const qsizetype i = xml.indexOf(abre);
    if (i < 0) return {};
    const qsizetype f = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), i);
    return f < 0 ? QString() : xml.mid(i + abre.size(), f - i - abre.size()).trimmed();
}

// The taker's registration inside the note's DPS (toma/CPF or toma/CNPJ).
QString TomadorDaNota(const QString& xml) {
    const qsizetype i = xml.indexOf(QLatin1String("<toma>"));
    if (i < 0) return {};
    const QString toma = xml.mid(i, xml.indexOf(QLatin1String("</toma>"), i) - i);
    const QString cpf = Tag(toma, QStringLiteral("CPF"));
    return SoAlfanumericoMaiusculo(cpf.isEmpty() ? Tag(toma, QStringLiteral("CNPJ")) : cpf);
}

QString Cortado(const QString& t, int n) { return t.left(n); }
}  // namespace

bool TDmNFSe::DefinirNacionalLocal(const QString& aBase, const QString& aArquivoCA) {
    std::lock_guard<std::mutex> l(travaLocal);
    if (aBase.isEmpty()) {
        Local().base.clear();
        Local().ca.clear();
        return true;
    }
    const QUrl u(aBase);
    if (u.scheme() != QLatin1String("https") || u.host() != QLatin1String("127.0.0.1")) return false;
    Local().base = aBase;
    Local().ca = aArquivoCA;
    return true;
}

bool TDmNFSe::DefinirMunicipalLocal(const QString& aBase, const QString& aArquivoCA) {
    std::lock_guard<std::mutex> l(travaLocal);
    if (!aBase.isEmpty() && !BaseLocalAceita(aBase)) return false;
    Local().baseIPM = aBase;
    Local().caIPM = aBase.isEmpty() ? QString() : aArquivoCA;
    return true;
}

bool TDmNFSe::DefinirISSNetLocal(const QString& aBase, const QString& aArquivoCA) {
    std::lock_guard<std::mutex> l(travaLocal);
    if (!aBase.isEmpty() && !BaseLocalAceita(aBase)) return false;
    Local().baseISSNet = aBase;
    Local().caISSNet = aBase.isEmpty() ? QString() : aArquivoCA;
    return true;
}

void TDmNFSe::DefinirPastaCertificados(const QString& aPasta) {
    std::lock_guard<std::mutex> l(travaLocal);
    Local().pastaCertificados = aPasta;
}

IEmissorNFSe& TDmNFSe::Emissor() {
    if (m_emissorDeTeste) return *m_emissorDeTeste;
    if (m_emissor) return *m_emissor;
    if (!m_config.provedor) throw Excecao(QStringLiteral("O provedor de NFS-e não foi configurado."));
    TNacionalLocal local;
    {
        std::lock_guard<std::mutex> l(travaLocal);
        local = Local();
    }
    const TEnderecosNFSe& e = m_config.homologacao ? m_config.provedor->homologacao : m_config.provedor->producao;
    if (NomeProvedor() == ProvedoresNFSe::IPM) {
        const QString base = local.baseIPM.isEmpty() ? e.recepcao : local.baseIPM;
        if (base.isEmpty())
            throw Excecao(QStringLiteral("O catálogo do programa não tem o endereço do provedor %1 para este município.").arg(NomeProvedor()));
        m_emissor = std::make_unique<TEmissorIPMNFSe>(base, m_config.usuario, m_config.senha, local.baseIPM.isEmpty() ? QString() : local.caIPM);
        return *m_emissor;
    }
    const bool abrasf = ProvedorABRASF();
    if (!ProvedorEhNacional() && !abrasf)
        throw Excecao(QStringLiteral("O provedor %1 ainda não tem transmissão neste programa.").arg(NomeProvedor()));
    const QString localDoProvedor = abrasf ? local.baseISSNet : local.base;
    const QString base = !localDoProvedor.isEmpty() ? localDoProvedor : abrasf ? e.recepcao : e.sincrono;
    if (base.isEmpty())
        throw Excecao(QStringLiteral("O catálogo do programa não tem o endereço do provedor %1 para este município.").arg(NomeProvedor()));
    // The company's certificate as the fiscal settings keep it; the rest of the NF-e set-up is not needed here.
    TConfiguracaoNFe nfe;
    nfe.Certificado = ConfiguracaoNFe::LerConfigCertificado(d.Conexao, Empresa());
    const auto certificado = ConfiguracaoNFe::AbrirCertificado(
        nfe, local.pastaCertificados.isEmpty() ? CertificadoLocal::PastaPadrao() : local.pastaCertificados);
    if (abrasf) {
        m_emissor = std::make_unique<TEmissorABRASFNFSe>(base, certificado, m_config.cnpj, m_config.im,
                                                         localDoProvedor.isEmpty() ? QString() : local.caISSNet);
        return *m_emissor;
    }
    m_emissor = std::make_unique<TEmissorNacionalNFSe>(base, certificado, local.base.isEmpty() ? QString() : local.ca);
    return *m_emissor;
}

QString TDmNFSe::IdDaDPS(const QString& aXml, const QString& aSerie, int aRps) const {
    const QString fim = QString(aSerie).trimmed().rightJustified(5, QLatin1Char('0')) +
                        QString::number(aRps).rightJustified(15, QLatin1Char('0'));
    static const QRegularExpression kCorpo(QStringLiteral("^[0-9A-Z]{42}$"));
    for (qsizetype i = aXml.indexOf(QLatin1String("DPS")); i >= 0; i = aXml.indexOf(QLatin1String("DPS"), i + 1)) {
        const QString id = aXml.mid(i, 45);
        if (id.size() != 45 || id.mid(25) != fim || (id[10] != QLatin1Char('1') && id[10] != QLatin1Char('2'))) continue;
        if (!kCorpo.match(id.mid(3)).hasMatch()) continue;
        const QChar depois = i + 45 < aXml.size() ? aXml[i + 45] : QChar();
        if (depois.isDigit() || (depois >= QLatin1Char('A') && depois <= QLatin1Char('Z'))) continue;
        return id;
    }
    TNotaNFSe n;
    n.municipioPrestador = m_config.ibge;
    n.cnpjPrestador = m_config.cnpj;
    n.serie = aSerie;
    n.rps = aRps;
    return TEmissorNacionalNFSe(QString(), nullptr).IdentificadorDPS(n);
}

TRecuperacaoDPS TDmNFSe::RecuperarNotaPelaDPS(int aNfseMaster, QString& oNumero, QString& oMsg) {
    oNumero.clear();
    oMsg.clear();
    try {
        if (!ProvedorEhNacional()) {
            oMsg = QStringLiteral("A busca da NFS-e pela DPS só existe no Padrão Nacional.");
            return TRecuperacaoDPS::rdpsFalha;
        }
        TConsulta q = Ler(d,
                          QStringLiteral("select M.SITUACAO, M.FK_OS, M.NUMERO_RPS, M.SERIE_RPS, M.VALOR_SERVICOS, M.XML, "
                                         "M.LINK, P.CNPJ from NFSE_MASTER M left join PESSOA P on P.CODIGO = M.FK_CLIENTE "
                                         "where M.CODIGO = :C"),
                          {{"C", aNfseMaster}});
        if (q.Vazia()) {
            oMsg = QStringLiteral("Registro não encontrado.");
            return TRecuperacaoDPS::rdpsFalha;
        }
        const QString sit = q.Campo("SITUACAO").ComoTexto().trimmed();
        const int os = q.Campo("FK_OS").ComoInteiro();
        const int rps = q.Campo("NUMERO_RPS").ComoInteiro();
        QString serie = q.Campo("SERIE_RPS").ComoTexto().trimmed();
        if (serie.isEmpty()) serie = QStringLiteral("1");
        const Decimal valor = q.Campo("VALOR_SERVICOS").ComoDecimal();
        const QString tomador = SoAlfanumericoMaiusculo(q.Campo("CNPJ").ComoTexto());
        const QString link = q.Campo("LINK").ComoTexto().trimmed();
        const QString id = IdDaDPS(q.Campo("XML").ComoTexto(), serie, rps);
        q.Fechar();
        if (rps < 1 || (sit != SituacaoNFSe::Pendente && sit != SituacaoNFSe::Autorizada && sit != SituacaoNFSe::Erro)) {
            oMsg = QStringLiteral("Este registro não tem DPS para consultar (situação %1).").arg(sit);
            return TRecuperacaoDPS::rdpsFalha;
        }
        const QString contexto = QStringLiteral("NFSE_MASTER %1 | RPS %2").arg(aNfseMaster).arg(rps);
        LogPasso(kArea, QStringLiteral("buscando a nota pela DPS"), contexto + QStringLiteral(" | ") + id);
        const TNotaDaDPS nota = Emissor().ConsultarDPS(id);
        if (nota.situacao == TNotaDaDPS::Situacao::Inexistente) {
            oMsg = QStringLiteral("O ambiente nacional não tem, até agora, NFS-e gerada pela DPS do RPS %1.").arg(rps);
            LogInfo(kArea, QStringLiteral("DPS sem nota no ambiente nacional"), contexto);
            return TRecuperacaoDPS::rdpsSemNota;
        }
        if (nota.situacao != TNotaDaDPS::Situacao::Achada && nota.chave.size() == 50) {
            oMsg = QStringLiteral("A DPS do RPS %1 gerou a NFS-e de chave %2, mas o ambiente nacional não devolveu a nota:\r\n")
                       .arg(rps)
                       .arg(nota.chave) +
                   nota.mensagem.trimmed();
            LogAviso(kArea, QStringLiteral("nota da DPS sem XML"), contexto + QStringLiteral(" | chave ") + nota.chave);
            return TRecuperacaoDPS::rdpsFalha;
        }
        if (nota.situacao != TNotaDaDPS::Situacao::Achada) {
            oMsg = QStringLiteral("A consulta da DPS do RPS %1 não trouxe a nota:\r\n").arg(rps) + nota.mensagem.trimmed();
            LogAviso(kArea, QStringLiteral("consulta da DPS sem a chave"), contexto + QStringLiteral(" | ") + nota.mensagem);
            return TRecuperacaoDPS::rdpsFalha;
        }
        const QString numero = nota.numero;
        const QString tomadorDaNota = TomadorDaNota(nota.xml);
        const Decimal valorDaNota = Decimal::Ler(Tag(nota.xml, QStringLiteral("vServ"))).value_or(Decimal());
        if (tomadorDaNota != tomador || (valorDaNota - valor > kMeioCentavo || valor - valorDaNota > kMeioCentavo)) {
            oMsg = QStringLiteral("E0014 (outra nota): o RPS %1 já gerou a NFS-e %2 (chave %3), para %4, de R$ %5, e este "
                                  "registro é para %6, de R$ %7. O próximo faturamento usa outro RPS. Se a NFS-e %2 for desta "
                                  "O.S., cancele-a no portal nacional antes de faturar de novo.")
                       .arg(rps)
                       .arg(numero, nota.chave, tomadorDaNota, MoedaComMilhar(valorDaNota), tomador, MoedaComMilhar(valor));
            LogAviso(kArea, QStringLiteral("DPS ja usada por outra nota"),
                     contexto + QStringLiteral(" | NFS-e %1 | tomador %2 x %3 | valor %4 x %5")
                                    .arg(numero, tomadorDaNota, tomador, valorDaNota.Arredondado(2).ParaTexto(), valor.Arredondado(2).ParaTexto()));
            if (sit != SituacaoNFSe::Autorizada)
                Executar(d, QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :M where CODIGO = :C and SITUACAO = :S"),
                         {{"M", Cortado(oMsg, 800)}, {"C", aNfseMaster}, {"S", sit}});
            return TRecuperacaoDPS::rdpsOutraNota;
        }
        const bool teste = AmbienteHomologacao();
        int linhas = 0;
        // The record and the order's event are one write: a stop between them
        // would leave the note authorised with no line in the order's history.
        d.Transacao.Iniciar();
        try {
            if (teste) {
                linhas = Executar(d,
                                  QStringLiteral("update NFSE_MASTER set SITUACAO = '4', MOTIVO = :M, XML = :X where CODIGO = :C and "
                                                 "SITUACAO = :S"),
                                  {{"M", Cortado(QStringLiteral("TESTE OK (homologação): a DPS do RPS %1 já tinha gerado a nota de "
                                                                "teste %2 na produção restrita - nota sem valor fiscal. Mude o "
                                                                "Ambiente para Produção para emitir de verdade.")
                                                     .arg(rps)
                                                     .arg(numero),
                                                 800)},
                                   {"X", nota.xml},
                                   {"C", aNfseMaster},
                                   {"S", sit}});
            } else {
                // The note's dates as it carries them: the RPS's issue, else the note's; its competence.
                QString emitida = NacionalNFSe::ValorDaTagXml(nota.xml, QStringLiteral("dhEmi"));
                if (emitida.isEmpty()) emitida = NacionalNFSe::ValorDaTagXml(nota.xml, QStringLiteral("dhProc"));
                const QDateTime emissao = QDateTime::fromString(emitida.left(19), Qt::ISODate);
                const QDate competencia = QDate::fromString(NacionalNFSe::ValorDaTagXml(nota.xml, QStringLiteral("dCompet")).left(10), Qt::ISODate);
                linhas = Executar(d,
                                  QStringLiteral("update NFSE_MASTER set SITUACAO = '2', MOTIVO = null, XML = :X, NUMERO_NFSE = :N, "
                                                 "CODIGO_VERIFICACAO = :V, CHAVE_NACIONAL = :K, LINK = :L, DATA_EMISSAO = coalesce(cast(:DE as date), "
                                                 "DATA_EMISSAO), HORA_EMISSAO = coalesce(cast(:HE as time), HORA_EMISSAO), COMPETENCIA = coalesce(cast(:CO as date), "
                                                 "COMPETENCIA) where CODIGO = :C and SITUACAO = :S"),
                                  {{"X", nota.xml},
                                   {"N", Cortado(numero, 20)},
                                   {"V", TextoOuNulo(Cortado(nota.codigoVerificacao, 40))},
                                   {"K", nota.chave.left(50)},
                                   {"L", link.isEmpty() ? nota.chave : link},
                                   {"DE", emissao.isValid() ? QVariant(emissao.date()) : QVariant()},
                                   {"HE", emissao.isValid() ? QVariant(emissao.time()) : QVariant()},
                                   {"CO", competencia.isValid() ? QVariant(competencia) : QVariant()},
                                   {"C", aNfseMaster},
                                   {"S", sit}});
            }
            if (linhas != 1) {
                DesfazerNivel(d.Transacao);
                oMsg = QStringLiteral("O registro mudou de situação durante a consulta. Atualize a lista e consulte de novo.");
                return TRecuperacaoDPS::rdpsFalha;
            }
            TOSController::GravarEvento(
                d, os, QStringLiteral("FATURAMENTO"),
                teste ? QStringLiteral("NFS-e de TESTE %1 achada pela DPS do RPS %2 - nota nao emitida").arg(numero).arg(rps)
                      : QStringLiteral("NFS-e %1 autorizada - achada pela DPS do RPS %2 (a resposta da prefeitura tinha se "
                                       "perdido)")
                            .arg(numero)
                            .arg(rps));
            d.Transacao.Commit();
        } catch (...) {
            DesfazerNivel(d.Transacao);
            throw;
        }
        if (!teste) SalvarXmlNFSe(nota.xml, false, numero, QString::number(rps));
        LogInfo(kArea, QStringLiteral("nota achada pela DPS"),
                contexto + QStringLiteral(" | NFS-e %1 | chave %2 | situacao anterior %3").arg(numero, nota.chave, sit));
        oNumero = numero;
        oMsg = teste ? QStringLiteral("TESTE OK: a DPS do RPS %1 já tinha gerado a nota de teste %2 na produção restrita (sem "
                                      "valor fiscal).")
                           .arg(rps)
                           .arg(numero)
                     : QStringLiteral("NFS-e %1 autorizada: a DPS do RPS %2 já tinha gerado a nota, e ela foi trazida do "
                                      "ambiente nacional.")
                           .arg(numero)
                           .arg(rps);
        return TRecuperacaoDPS::rdpsRecuperada;
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Falha ao buscar a NFS-e pela DPS: ") + MensagemDaExcecao(e);
        LogErro(kArea, QStringLiteral("busca da nota pela DPS"), QStringLiteral("NFSE_MASTER %1 | %2").arg(aNfseMaster).arg(oMsg));
        return TRecuperacaoDPS::rdpsFalha;
    }
}
