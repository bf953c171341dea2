#include "services/nfse/DmNFSe.h"

#include "core/log/Log.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"
#include "services/os/BancoOS.h"

#include <QRegularExpression>
#include <mutex>

using namespace BancoOS;

namespace {
const QString kArea = QStringLiteral("NFSe");
const QString kModeloRPS = QStringLiteral("RPS");

std::mutex travaConsulta;
std::shared_ptr<IConsultaRegistroNFSe>& ConsultaDoRegistro() {
    static std::shared_ptr<IConsultaRegistroNFSe> c;
    return c;
}

// Column names are concatenated into the readers' SQL: only plain identifiers pass.
void ConferirColuna(const QString& coluna) {
    static const QRegularExpression identificador(QStringLiteral("^[A-Z][A-Z0-9_]{0,62}$"));
    if (!identificador.match(coluna).hasMatch())
        throw Excecao(QStringLiteral("Coluna de configuracao invalida: %1").arg(coluna.left(70)));
}

// Highest RPS number of the series that became a note (pending, authorised or
// cancelled); refused RPS do not count.
int MaiorRPSQueVirouNota(TDados& d, int empresa, const QString& serie, TTransacao* tr) {
    return InteiroDe(Valor(d,
                           QStringLiteral("select coalesce(max(NUMERO_RPS), 0) from NFSE_MASTER where FKEMPRESA = :E and "
                                          "coalesce(nullif(trim(SERIE_RPS), ''), '1') = :S and SITUACAO in ('1', '2', '3')"),
                           {{"E", empresa}, {"S", serie}}, 0, tr));
}

QString MensagemRPSAbaixo(int maior, const QString& serie) {
    return QStringLiteral("O próximo número do RPS tem de ser maior que %1, o último que já virou NFS-e na série %2 neste "
                          "sistema.")
        .arg(maior)
        .arg(serie);
}

TOpcoesTransacao Escrita() {
    TOpcoesTransacao o;
    o.esperarTrava = true;
    o.limiteDeEspera = 5;
    return o;
}

std::unique_ptr<TDmNFSe>& Instancia() {
    static std::unique_ptr<TDmNFSe> m;
    return m;
}
}  // namespace

const QStringList CodigosCIndOp = {
    QStringLiteral("050101=Servico fisico em bem movel - na loja/bancada (assistencia)"),
    QStringLiteral("050102=Servico fisico em bem movel - no endereco do cliente"),
    QStringLiteral("050103=Servico fisico em bem movel - no endereco do destinatario"),
    QStringLiteral("050104=Servico fisico em bem movel - em outro local"),
    QStringLiteral("100301=Demais servicos (software/consultoria/remoto) - onerosa"),
    QStringLiteral("100302=Demais servicos - cliente no exterior"),
    QStringLiteral("100401=Demais servicos - nao onerosa"),
    QStringLiteral("020101=Operacao com bem imovel (direitos/obra)"),
    QStringLiteral("020201=Servico fisico sobre imovel - no local do imovel"),
    QStringLiteral("020301=Administracao/intermediacao de imovel"),
    QStringLiteral("030101=Servico sobre a pessoa - no estabelecimento do prestador"),
    QStringLiteral("030102=Servico sobre a pessoa - no endereco do cliente"),
    QStringLiteral("030103=Servico sobre a pessoa - no endereco do destinatario"),
    QStringLiteral("030104=Servico sobre a pessoa - em outro local"),
    QStringLiteral("040101=Evento (feira/congresso/espetaculo) - local do evento"),
    QStringLiteral("050201=Servicos portuarios"),
    QStringLiteral("060101=Transporte de passageiros"),
    QStringLiteral("070101=Transporte de carga - endereco de entrega"),
    QStringLiteral("070102=Transporte de carga - local de retirada"),
    QStringLiteral("080101=Exploracao de via (pedagio)"),
    QStringLiteral("100101=Espaco publicitario - operacao onerosa"),
    QStringLiteral("100102=Espaco publicitario - adquirente no exterior"),
    QStringLiteral("100201=Espaco publicitario - nao onerosa"),
    QStringLiteral("100501=Bens imateriais/direitos - onerosa"),
    QStringLiteral("100502=Bens imateriais/direitos - adquirente no exterior"),
    QStringLiteral("100601=Bens imateriais/direitos - nao onerosa"),
};

TDmNFSe::TDmNFSe(TDados& dados) : d(dados) {}
TDmNFSe::~TDmNFSe() = default;

int TDmNFSe::Empresa() const { return d.idEmpresa; }

void TDmNFSe::DefinirConsultaDoRegistro(std::shared_ptr<IConsultaRegistroNFSe> aConsulta) {
    std::lock_guard l(travaConsulta);
    ConsultaDoRegistro() = std::move(aConsulta);
}

QString TDmNFSe::LerCampoEmpresa(const QString& aColuna, const QString& aPadrao) {
    ConferirColuna(aColuna);
    const QString v = TextoDe(Valor(d, QStringLiteral("select ") + aColuna + QStringLiteral(" CAMPO from EMPRESA where CODIGO = :E"),
                                    {{"E", Empresa()}}));
    return v.isEmpty() ? aPadrao : v;
}

QString TDmNFSe::LerCampoParametros(const QString& aColuna, const QString& aPadrao) {
    ConferirColuna(aColuna);
    const QString v = TextoDe(Valor(
        d, QStringLiteral("select ") + aColuna + QStringLiteral(" CAMPO from VENDAS_PARAMETROS where EMPRESA = :E"),
        {{"E", Empresa()}}));
    return v.isEmpty() ? aPadrao : v;
}

QString TDmNFSe::SerieRPS() { return LerCampoEmpresa(QStringLiteral("NFSE_SERIE_RPS"), QStringLiteral("1")); }

int TDmNFSe::ProximoNumeroRPS() {
    return TNumeracaoFiscal(d.Conexao).ProximoNumeroFiscal(kModeloRPS, Empresa(), SerieRPS(), 0, false);
}

int TDmNFSe::ProximoRPSPrevisto(const QString& aSerie) {
    const QVariant ultimo = Valor(d,
                                  QStringLiteral("select ULTIMO_NUMERO from CONTADOR_FISCAL where FKEMPRESA = :E and "
                                                 "MODELO = 'RPS' and SERIE = :S"),
                                  {{"E", Empresa()}, {"S", aSerie}});
    if (!ultimo.isNull()) return InteiroDe(ultimo) + 1;
    return InteiroDe(Valor(d,
                           QStringLiteral("select coalesce(max(NUMERO_RPS), 0) MX from NFSE_MASTER where SERIE_RPS = :S "
                                          "and FKEMPRESA = :E"),
                           {{"E", Empresa()}, {"S", aSerie}}, 0)) +
           1;
}

bool TDmNFSe::ProximoRPSValido(const QString& aSerie, int aProximo, QString& oMsg) {
    oMsg.clear();
    if (aProximo < 1) {
        oMsg = QStringLiteral("Informe o próximo número do RPS (1 ou mais).");
        return false;
    }
    const int maior = MaiorRPSQueVirouNota(d, Empresa(), aSerie, nullptr);
    if (maior < aProximo) return true;
    oMsg = MensagemRPSAbaixo(maior, aSerie);
    return false;
}

bool TDmNFSe::GravarProximoRPS(const QString& aSerie, int aProximo, QString& oMsg) {
    oMsg.clear();
    if (aProximo < 1) {
        oMsg = QStringLiteral("Informe o próximo número do RPS (1 ou mais).");
        return false;
    }
    TTransacao tr(d.Conexao, Escrita());
    try {
        tr.Iniciar();
        oMsg = EscreverProximoRPS(tr, aSerie, aProximo);
        if (!oMsg.isEmpty()) {
            DesfazerEmSilencio(tr);
            return false;
        }
        tr.Commit();
    } catch (...) {
        DesfazerEmSilencio(tr);
        throw;
    }
    RegistrarProximoRPS(aSerie, aProximo);
    return true;
}

QString TDmNFSe::EscreverProximoRPS(TTransacao& tr, const QString& aSerie, int aProximo) {
    // The update takes the counter row's lock first: a billing taking a
    // number now waits, and the check below sees every record written before.
    const int afetadas = Executar(d,
                                  QStringLiteral("update CONTADOR_FISCAL set ULTIMO_NUMERO = :N where FKEMPRESA = :E "
                                                 "and MODELO = 'RPS' and SERIE = :S"),
                                  {{"N", aProximo - 1}, {"E", Empresa()}, {"S", aSerie}}, &tr);
    if (afetadas == 0)
        Executar(d,
                 QStringLiteral("insert into CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) values "
                                "(:E, 'RPS', :S, :N)"),
                 {{"N", aProximo - 1}, {"E", Empresa()}, {"S", aSerie}}, &tr);
    const int maior = MaiorRPSQueVirouNota(d, Empresa(), aSerie, &tr);
    return maior >= aProximo ? MensagemRPSAbaixo(maior, aSerie) : QString();
}

void TDmNFSe::RegistrarProximoRPS(const QString& aSerie, int aProximo) {
    LogAviso(kArea, QStringLiteral("proximo numero do RPS definido na Config. NFS-e"),
             QStringLiteral("serie %1 | proximo %2").arg(aSerie).arg(aProximo));
}

bool TDmNFSe::AmbienteHomologacao() {
    return LerCampoEmpresa(QStringLiteral("NFSE_AMBIENTE"), QStringLiteral("1")) != QLatin1String("0");
}

QString TDmNFSe::AmbienteDoEnvio(int aNfseMaster) {
    try {
        return TextoDe(Valor(d, QStringLiteral("select AMBIENTE from NFSE_MASTER where CODIGO = :C"), {{"C", aNfseMaster}}));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("ambiente do envio ilegivel"),
                 QStringLiteral("NFSE_MASTER %1 | %2").arg(aNfseMaster).arg(MensagemDaExcecao(e)));
        return {};
    }
}

// The engine's own consult of a sent record: the national issuer is asked for
// the note of its DPS (and the record takes it when found). Other providers
// give no answer yet, so their sent records stay.
TNotaDoRegistro TDmNFSe::ConsultarNotaDoRegistro(int aCodigo) {
    QString msg, numero;
    if (!ConfigurarEmpresa(msg)) return TNotaDoRegistro::SemResposta;
    if (ProvedorABRASF()) return ConsultarNotaDoRegistroPorRps(aCodigo);
    if (NomeProvedor() == ProvedoresNFSe::IPM) return ConsultarNotaDoRegistroIPM(aCodigo);
    if (!ProvedorEhNacional()) return TNotaDoRegistro::SemResposta;
    switch (RecuperarNotaPelaDPS(aCodigo, numero, msg)) {
    case TRecuperacaoDPS::rdpsRecuperada: return TNotaDoRegistro::ComNota;
    case TRecuperacaoDPS::rdpsSemNota:
    case TRecuperacaoDPS::rdpsOutraNota: return TNotaDoRegistro::SemNota;
    case TRecuperacaoDPS::rdpsFalha: break;
    }
    return TNotaDoRegistro::SemResposta;
}

// A provider that finds a note by its RPS: the note found is stored (the
// record cannot go); the city saying it never received the RPS, nor a batch
// of its protocol still in processing, lets it go; anything else keeps it.
TNotaDoRegistro TDmNFSe::ConsultarNotaDoRegistroPorRps(int aCodigo) {
    try {
        TConsulta q = Ler(d, QStringLiteral("select NUMERO_RPS, SERIE_RPS, PROTOCOLO from NFSE_MASTER where CODIGO = :C"), {{"C", aCodigo}});
        if (q.Vazia()) return TNotaDoRegistro::SemResposta;
        const int rps = q.Campo(0).ComoInteiro();
        const QString serie = TextoDe(q.Campo(1).Valor());
        const QString protocolo = TextoDe(q.Campo(2).Valor());
        q.Fechar();
        const TRespostaNFSe r = Emissor().ConsultarRps(rps, serie);
        if (r.Sucesso && !r.NumeroNota.trimmed().isEmpty()) {
            QString msg;
            HidratarNotaOficial(aCodigo, msg, false);
            return TNotaDoRegistro::ComNota;
        }
        if (!IEmissorNFSe::RpsDesconhecido(r)) return TNotaDoRegistro::SemResposta;
        if (protocolo.isEmpty()) return TNotaDoRegistro::SemNota;
        const TRespostaNFSe lote = Emissor().ConsultarLote(protocolo);
        return lote.SituacaoLote.trimmed() == QLatin1String("3") ? TNotaDoRegistro::SemNota : TNotaDoRegistro::SemResposta;
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("consulta antes de excluir falhou"), QStringLiteral("NFSE_MASTER %1 | %2").arg(aCodigo).arg(MensagemDaExcecao(e)));
        return TNotaDoRegistro::SemResposta;
    }
}

// The IPM finds a note only by its number or its authenticity code: a record
// with one of them is consulted (the note found is stored); one with neither
// cannot be looked up.
TNotaDoRegistro TDmNFSe::ConsultarNotaDoRegistroIPM(int aCodigo) {
    try {
        TConsulta q = Ler(d, QStringLiteral("select NUMERO_NFSE, PROTOCOLO from NFSE_MASTER where CODIGO = :C"), {{"C", aCodigo}});
        if (q.Vazia()) return TNotaDoRegistro::SemResposta;
        const bool conhecido = !TextoDe(q.Campo(0).Valor()).isEmpty() || !TextoDe(q.Campo(1).Valor()).isEmpty();
        q.Fechar();
        if (!conhecido) return TNotaDoRegistro::SemConsulta;
        QString msg;
        if (HidratarMunicipal(aCodigo, msg, {})) return TNotaDoRegistro::ComNota;
        LogAviso(kArea, QStringLiteral("consulta antes de excluir sem a nota"), QStringLiteral("NFSE_MASTER %1 | %2").arg(aCodigo).arg(msg.left(300)));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("consulta antes de excluir falhou"), QStringLiteral("NFSE_MASTER %1 | %2").arg(aCodigo).arg(MensagemDaExcecao(e)));
    }
    return TNotaDoRegistro::SemResposta;
}

bool TDmNFSe::ExcluirRegistroNFSe(int aCodigo, QString& oMsg, bool aRiscoConfirmado, bool* oPedeConfirmacao) {
    oMsg.clear();
    if (oPedeConfirmacao) *oPedeConfirmacao = false;
    bool arriscado = false;
    try {
        TConsulta q = Ler(d, QStringLiteral("select SITUACAO, PROTOCOLO, AMBIENTE, ENVIO_SEM_RESPOSTA from NFSE_MASTER where CODIGO = :C"),
                          {{"C", aCodigo}});
        if (q.Vazia()) {
            oMsg = QStringLiteral("Registro não encontrado.");
            return false;
        }
        const QString situacao = TextoDe(q.Campo(0).Valor());
        if (situacao != SituacaoNFSe::Pendente && situacao != SituacaoNFSe::Erro) {
            oMsg = QStringLiteral("Só registro PENDENTE ou com ERRO pode ser excluído. Nota autorizada se cancela; "
                                  "cancelada fica no histórico.");
            return false;
        }
        // A pending record with a protocol or an environment was sent: the city
        // may have made a note of it, and deleting it would free its services
        // for a second note.
        const bool enviado = !TextoDe(q.Campo(1).Valor()).isEmpty() || !TextoDe(q.Campo(2).Valor()).isEmpty();
        // A refused record whose sending got no answer may be a note at the city just the same.
        const bool semResposta = situacao == SituacaoNFSe::Erro && !q.Campo(3).EhNulo();
        q.Fechar();
        if ((situacao == SituacaoNFSe::Pendente && enviado) || semResposta) {
            std::shared_ptr<IConsultaRegistroNFSe> consulta;
            {
                std::lock_guard l(travaConsulta);
                consulta = ConsultaDoRegistro();
            }
            const TNotaDoRegistro achado = consulta ? consulta->ConsultarNotaDoRegistro(aCodigo) : ConsultarNotaDoRegistro(aCodigo);
            if (achado == TNotaDoRegistro::ComNota) {
                oMsg = QStringLiteral("A consulta achou a nota deste RPS no provedor: o registro foi atualizado e não pode "
                                      "ser excluído.");
                return false;
            }
            if (achado == TNotaDoRegistro::SemConsulta && !aRiscoConfirmado) {
                if (oPedeConfirmacao) *oPedeConfirmacao = true;
                oMsg = QStringLiteral("O envio deste RPS pode ter virado NFS-e na prefeitura, e este provedor não consulta a nota pelo RPS. "
                                      "Confira no portal da prefeitura: se lá existe uma NFS-e deste RPS, NÃO exclua; use o F6 · Consultar "
                                      "com o número dela. Se excluir, os serviços voltam a ser faturados e pode sair uma segunda NFS-e.");
                return false;
            }
            arriscado = achado == TNotaDoRegistro::SemConsulta;
            if (!arriscado && achado != TNotaDoRegistro::SemNota) {
                oMsg = semResposta ? QStringLiteral("O envio deste RPS ficou sem resposta do provedor e ele pode ter virado nota. "
                                                    "A consulta também não teve resposta: o registro fica. Consulte-o (F6) mais tarde "
                                                    "antes de excluir.")
                                   : QStringLiteral("Este RPS já foi enviado e pode ter virado nota. Consulte-o no provedor antes de "
                                                    "excluir; sem resposta da consulta, o registro fica.");
                return false;
            }
        }
    } catch (const std::exception& e) {
        oMsg = QStringLiteral("Erro ao excluir: ") + MensagemDaExcecao(e);
        return false;
    }
    TTransacao tr(d.Conexao, Escrita());
    try {
        tr.Iniciar();
        // The state is checked again under the row's lock: a consult on another
        // computer may have found the note meanwhile.
        const QString situacao = TextoDe(
            Valor(d, QStringLiteral("select SITUACAO from NFSE_MASTER where CODIGO = :C with lock"), {{"C", aCodigo}}, {}, &tr));
        if (situacao != SituacaoNFSe::Pendente && situacao != SituacaoNFSe::Erro) {
            DesfazerEmSilencio(tr);
            oMsg = situacao.isEmpty() ? QStringLiteral("Registro não encontrado.")
                                      : QStringLiteral("Só registro PENDENTE ou com ERRO pode ser excluído. Nota autorizada "
                                                       "se cancela; cancelada fica no histórico.");
            return false;
        }
        Executar(d, QStringLiteral("delete from NFSE_DETALHE where FK_NFSE = :C"), {{"C", aCodigo}}, &tr);
        Executar(d, QStringLiteral("delete from NFSE_MASTER where CODIGO = :C"), {{"C", aCodigo}}, &tr);
        tr.Commit();
        if (arriscado)
            LogAviso(kArea, QStringLiteral("registro enviado excluido sem consulta, risco confirmado pelo usuario"),
                     QStringLiteral("NFSE_MASTER %1 | situacao %2").arg(aCodigo).arg(situacao));
        return true;
    } catch (const std::exception& e) {
        DesfazerEmSilencio(tr);
        oMsg = QStringLiteral("Erro ao excluir: ") + MensagemDaExcecao(e);
        return false;
    }
}

TDmNFSe& DmNFSe(TDados& dados) {
    std::unique_ptr<TDmNFSe>& m = Instancia();
    if (!m) m = std::make_unique<TDmNFSe>(dados);
    return *m;
}

void DescartarDmNFSe() { Instancia().reset(); }
