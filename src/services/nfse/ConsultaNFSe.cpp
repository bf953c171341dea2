// The consult of a stored record at the national environment (its note, its
// cancellation events, or the note of its DPS) and the cancellation of a
// note, with the record's marking under its state.
#include "services/nfse/DmNFSe.h"
#include "services/nfse/EventosNacionaisNFSe.h"

#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

#include <QDateTime>

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");

struct TEventoAchado {
    enum { Achado, NaoAchado, Indeciso } situacao = NaoAchado;
    NacionalNFSe::TEventoCancelamentoNacional evento;
    QString mensagem;
};

// The XMLs an event consult's answer may hold: those its JSON carries, or the answer itself when it is XML.
QStringList CandidatosDoEvento(const TConsultaNacional& e) {
    if (e.json) return NacionalNFSe::XmlsDoEnvelopeJson(e.envelope);
    if (e.envelope.trimmed().startsWith(QLatin1Char('<'))) return {e.envelope};
    return {};
}

// Each cancellation type in turn. A type the environment has no event of
// (404, nothing wrong, or "not found" in its JSON) leads to the next; any
// other failure leaves the outcome undecided, and an answer that is not
// JSON (none at all) ends the search there.
TEventoAchado ConsultarEventoCancelamento(IEmissorNFSe& emissor, const QString& chave) {
    TEventoAchado r;
    for (const QString& codigo : NacionalNFSe::CodigosEventoCancelamento) {
        LogPasso(kArea, QStringLiteral("consultando evento de cancelamento"), QStringLiteral("chave %1 | tipo %2").arg(chave, codigo));
        const TConsultaNacional e = emissor.ConsultarEvento(chave, codigo);
        for (const QString& xml : CandidatosDoEvento(e))
            if (NacionalNFSe::LerEventoCancelamento(xml, chave, r.evento)) {
                r.situacao = TEventoAchado::Achado;
                LogInfo(kArea, QStringLiteral("evento de cancelamento achado"),
                        QStringLiteral("chave %1 | tipo %2 | %3").arg(chave, r.evento.Codigo, r.evento.DataHora));
                return r;
            }
        const QString erro = e.erros.trimmed();
        if (erro.isEmpty() || erro.contains(QLatin1String("HTTP: 404")) || (e.json && erro.toUpper().contains(QLatin1String("ENCONTRAD"))))
            continue;
        if (!r.mensagem.contains(erro)) r.mensagem += (r.mensagem.isEmpty() ? QString() : QStringLiteral("\r\n")) + erro;
        LogAviso(kArea, QStringLiteral("consulta de cancelamento sem resposta"),
                 QStringLiteral("chave %1 | tipo %2 | %3").arg(chave, codigo, QString(erro).replace(QStringLiteral("\r\n"), QStringLiteral(" / "))));
        r.situacao = TEventoAchado::Indeciso;
        if (!e.json) break;
    }
    return r;
}
}  // namespace

QString TDmNFSe::GarantirChaveNacional(int aNfseMaster) {
    TConsulta q = Ler(d, QStringLiteral("select CHAVE_NACIONAL, LINK, XML from NFSE_MASTER where CODIGO = :C"), {{"C", aNfseMaster}});
    if (q.Vazia()) return {};
    const QString guardada = SoAlfanumericoMaiusculo(q.Campo("CHAVE_NACIONAL").ComoTexto());
    if (guardada.size() == 50) return guardada;
    QString chave = NacionalNFSe::ExtrairChaveNacional(q.Campo("XML").ComoTexto());
    const QString link = q.Campo("LINK").ComoTexto().trimmed();
    if (chave.size() != 50 && link.size() == 50 && SoAlfanumericoMaiusculo(link) == link) chave = link;
    q.Fechar();
    if (chave.size() != 50) return {};
    try {
        Executar(d, QStringLiteral("update NFSE_MASTER set CHAVE_NACIONAL = :CH where CODIGO = :C"), {{"CH", chave}, {"C", aNfseMaster}});
    } catch (const std::exception&) {
    }
    return chave;
}

bool TDmNFSe::HidratarNotaOficial(int aNfseMaster, QString& oMsg, bool aConsultarEventos, const QString& aNumeroInformado) {
    oMsg.clear();
    if (!ConfigurarEmpresa(oMsg)) return false;
    const QString envio = AmbienteDoEnvio(aNfseMaster);
    const bool teste = AmbienteHomologacao();
    if (!envio.isEmpty() && (envio == QLatin1String("0")) == teste) {
        oMsg = (envio == QLatin1String("0") ? QStringLiteral("Esta NFS-e foi enviada em PRODUÇÃO, e o Ambiente da Config. NFS-e está em "
                                                             "HOMOLOGAÇÃO.")
                                            : QStringLiteral("Este registro foi enviado em HOMOLOGAÇÃO (teste), e o Ambiente da Config. "
                                                             "NFS-e está em PRODUÇÃO.")) +
               QStringLiteral("\r\nA consulta não foi feita: no ambiente errado a prefeitura não acha a nota, e o registro seria "
                              "marcado de forma errada. Volte o Ambiente (Fiscal > NFS-e > Config. NFS-e) para o do envio e consulte "
                              "de novo.");
        LogAviso(kArea, QStringLiteral("consulta barrada: ambiente diferente do envio"),
                 QStringLiteral("NFSE_MASTER %1 | envio %2").arg(aNfseMaster).arg(envio));
        return false;
    }
    if (!ProvedorEhNacional()) return HidratarMunicipal(aNfseMaster, oMsg, aNumeroInformado);
    TConsulta q = Ler(d, QStringLiteral("select SITUACAO, FK_OS, NUMERO_NFSE from NFSE_MASTER where CODIGO = :C"), {{"C", aNfseMaster}});
    if (q.Vazia()) {
        oMsg = QStringLiteral("Registro não encontrado.");
        return false;
    }
    const QString sit = q.Campo("SITUACAO").ComoTexto().trimmed();
    const int os = q.Campo("FK_OS").ComoInteiro();
    const QString numero = q.Campo("NUMERO_NFSE").ComoTexto().trimmed();
    q.Fechar();
    const auto pendente = [&] {
        QString n;
        const TRecuperacaoDPS r = RecuperarNotaPelaDPS(aNfseMaster, n, oMsg);
        if (r == TRecuperacaoDPS::rdpsRecuperada) return true;
        // What to do next is said only when the environment has no note for the DPS.
        if (r != TRecuperacaoDPS::rdpsSemNota) return false;
        if (sit == SituacaoNFSe::Pendente)
            oMsg += QStringLiteral("\r\nSe a transmissão foi interrompida, exclua este registro pendente e fature o serviço de novo pela O.S.");
        else if (sit == SituacaoNFSe::Autorizada)
            oMsg += QStringLiteral("\r\nO registro está AUTORIZADO, mas sem a chave: confira a nota no portal nacional.");
        else
            oMsg += QStringLiteral("\r\nPara emitir, corrija o que o motivo aponta e fature o serviço de novo pela O.S.");
        return false;
    };
    if (sit == SituacaoNFSe::Pendente || sit == SituacaoNFSe::Erro) return pendente();
    const QString chave = GarantirChaveNacional(aNfseMaster);
    if (chave.isEmpty()) {
        if (sit == SituacaoNFSe::Autorizada) return pendente();
        oMsg = QStringLiteral("Registro sem a chave nacional (50 digitos) e o XML guardado nao tem o grupo infNFSe - reemita a nota ou "
                              "consulte a chave no portal nacional.");
        return false;
    }
    IEmissorNFSe& emissor = Emissor();
    const TConsultaNacional nota = emissor.ConsultarNota(chave);
    if (nota.situacao != TConsultaNacional::Situacao::Achada) {
        oMsg = nota.mensagem.isEmpty() ? QStringLiteral("O ambiente nacional nao devolveu a nota.") : nota.mensagem;
        return false;
    }
    TEventoAchado evento;
    if (sit != SituacaoNFSe::Cancelada && aConsultarEventos) evento = ConsultarEventoCancelamento(emissor, chave);
    const bool cancelouAgora = evento.situacao == TEventoAchado::Achado;
    const QString quando = NacionalNFSe::DataHoraNacionalParaTexto(evento.evento.DataHora);
    const QString descricao = NacionalNFSe::DescricaoEventoCancelamento(evento.evento.Codigo);
    d.Transacao.Iniciar();
    try {
        int linhas = 0;
        if (sit == SituacaoNFSe::Cancelada) {
            linhas = Executar(d, QStringLiteral("update NFSE_MASTER set XML = :X where CODIGO = :C and SITUACAO = :S"),
                              {{"X", nota.xml}, {"C", aNfseMaster}, {"S", sit}});
        } else if (!cancelouAgora) {
            linhas = Executar(d, QStringLiteral("update NFSE_MASTER set XML = :X, SITUACAO = '2', MOTIVO = null where CODIGO = :C and "
                                                "SITUACAO = :S"),
                              {{"X", nota.xml}, {"C", aNfseMaster}, {"S", sit}});
        } else {
            const QString motivo = QStringLiteral("CANCELADA no ambiente nacional: ") + descricao +
                                   (quando.isEmpty() ? QString() : QStringLiteral(" em ") + quando) +
                                   (evento.evento.Motivo.isEmpty() ? QString() : QStringLiteral(" - ") + evento.evento.Motivo) +
                                   (evento.evento.ChaveSubstituta.isEmpty() ? QString() : QStringLiteral(". NFS-e substituta: chave ") + evento.evento.ChaveSubstituta);
            linhas = Executar(d, QStringLiteral("update NFSE_MASTER set XML = :X, SITUACAO = '3', MOTIVO = :M where CODIGO = :C and "
                                                "SITUACAO = :S"),
                              {{"X", nota.xml}, {"M", motivo.left(800)}, {"C", aNfseMaster}, {"S", sit}});
            if (linhas == 1 && os > 0)
                TOSController::GravarEvento(d, os, QStringLiteral("FATURAMENTO"),
                                            QStringLiteral("NFS-e %1 CANCELADA no ambiente nacional (%2%3)%4")
                                                .arg(numero, descricao, quando.isEmpty() ? QString() : QStringLiteral(", ") + quando,
                                                     evento.evento.Motivo.isEmpty() ? QString() : QStringLiteral(": ") + evento.evento.Motivo));
        }
        if (linhas != 1) {
            DesfazerNivel(d.Transacao);
            oMsg = QStringLiteral("O registro mudou de situação durante a consulta. Atualize a lista e consulte de novo.");
            return false;
        }
        d.Transacao.Commit();
    } catch (...) {
        DesfazerNivel(d.Transacao);
        throw;
    }
    if (sit == SituacaoNFSe::Cancelada) {
        oMsg = QStringLiteral("Nota sincronizada com o ambiente nacional. Ela continua CANCELADA.");
    } else if (cancelouAgora) {
        SalvarXmlNFSe(evento.evento.Xml, true, chave, {});
        LogInfo(kArea, QStringLiteral("nota cancelada no ambiente nacional"),
                QStringLiteral("NFSE_MASTER %1 | NFS-e %2 | chave %3 | evento %4").arg(aNfseMaster).arg(numero, chave, evento.evento.Codigo));
        oMsg = QStringLiteral("A NFS-e %1 está CANCELADA no ambiente nacional: %2%3.").arg(numero, descricao,
                                                                                           quando.isEmpty() ? QString() : QStringLiteral(", em ") + quando) +
               (evento.evento.Motivo.isEmpty() ? QString() : QStringLiteral("\r\nMotivo: ") + evento.evento.Motivo) +
               (evento.evento.ChaveSubstituta.isEmpty() ? QString()
                                            : QStringLiteral("\r\nEla foi substituída pela NFS-e de chave %1, emitida fora do sistema. Confira "
                                                             "essa nota no portal nacional antes de faturar os serviços de novo.")
                                                  .arg(evento.evento.ChaveSubstituta)) +
               QStringLiteral("\r\nO registro passou para CANCELADA e os serviços da O.S. voltaram a ficar pendentes de NFS-e.");
    } else if (evento.situacao == TEventoAchado::Indeciso) {
        oMsg = QStringLiteral("Nota sincronizada com o ambiente nacional, mas não deu para conferir se ela foi cancelada:\r\n") +
               evento.mensagem + QStringLiteral("\r\nA situação continua AUTORIZADA. Consulte de novo mais tarde.");
    } else {
        oMsg = QStringLiteral("Nota sincronizada com o ambiente nacional.");
    }
    return true;
}

bool TDmNFSe::CancelarNota(const QString& aChaveNacional, const QString& aMotivo, QString& oMsg) {
    oMsg.clear();
    try {
        if (!ConfigurarEmpresa(oMsg)) return false;
        if (!LayoutNacional()) {
            oMsg = QStringLiteral("O cancelamento do provedor %1 ainda não está disponível neste programa.").arg(NomeProvedor());
            return false;
        }
        const QString chave = SoAlfanumericoMaiusculo(aChaveNacional);
        if (chave.isEmpty()) {
            oMsg = QStringLiteral("Nota sem a CHAVE NACIONAL (50 digitos). Use F6 - Consultar para sincronizar a chave e tente de novo.");
            return false;
        }
        const TRespostaNFSe r = Emissor().Cancelar(chave, aMotivo, AmbienteHomologacao(), m_config.cnpj);
        if (!r.Sucesso) {
            for (const TErroNFSe& e : r.Erros) oMsg += e.Codigo + QStringLiteral(" - ") + RepararUtf8ComoAnsi(e.Descricao) + QStringLiteral("\r\n");
            if (oMsg.isEmpty()) oMsg = QStringLiteral("O webservice da NFS-e não confirmou o evento de cancelamento.");
            return false;
        }
        SalvarXmlNFSe(r.XmlNFSe, true, chave, {});
        return true;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return false;
    }
}

bool TDmNFSe::MarcarCancelada(int aNfseMaster, const QString& aMotivo, QString& oMsg) {
    oMsg.clear();
    d.Transacao.Iniciar();
    try {
        TConsulta q = Ler(d, QStringLiteral("select FK_OS, NUMERO_NFSE from NFSE_MASTER where CODIGO = :C"), {{"C", aNfseMaster}});
        const int os = q.Vazia() ? 0 : q.Campo("FK_OS").ComoInteiro();
        const QString numero = q.Vazia() ? QString() : q.Campo("NUMERO_NFSE").ComoTexto().trimmed();
        q.Fechar();
        if (Executar(d, QStringLiteral("update NFSE_MASTER set SITUACAO = '3', MOTIVO = :M where CODIGO = :C and SITUACAO = '2'"),
                     {{"M", (QStringLiteral("CANCELADA: ") + aMotivo.trimmed()).left(800)}, {"C", aNfseMaster}}) != 1) {
            DesfazerNivel(d.Transacao);
            oMsg = QStringLiteral("O registro não está mais AUTORIZADO (outro computador mudou a nota). Atualize a lista.");
            return false;
        }
        if (os > 0)
            TOSController::GravarEvento(d, os, QStringLiteral("FATURAMENTO"),
                                        QStringLiteral("NFS-e %1 CANCELADA: %2").arg(numero, aMotivo.trimmed().left(150)));
        d.Transacao.Commit();
        return true;
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = QStringLiteral("O cancelamento foi aceito, mas a nota não foi marcada: ") + MensagemDaExcecao(e);
        return false;
    }
}
