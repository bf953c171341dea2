#include "core/data/Permissoes.h"

#include "core/data/ComandosDaAbertura.h"
#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QThread>
#include <unistd.h>

namespace {
const QString kArea = QStringLiteral("Acesso");
const QString kEvento = QStringLiteral("ajuste das permissoes");
constexpr int kTentativas = 12;

struct TPar {
    int usuario;
    int tela;
    bool concedido;
};

// The (user, screen) pairs without a row, in user (login) and screen order:
// one statement, so that a login with every row in place costs one read and
// not one per user.
const TComandoDaAbertura kParesQueFaltam{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT U.CODIGO, U.SUPERVISOR, T.CODIGO, T.TELA FROM USUARIOS U CROSS JOIN TELAS T "
                   "WHERE NOT EXISTS (SELECT 1 FROM PEMISSOES P WHERE P.FKUSUARIO = U.CODIGO "
                   "AND P.FKTELA = T.CODIGO) ORDER BY U.LOGIN, U.CODIGO, T.CODIGO")};

QList<TPar> ParesQueFaltam(TConexao& conexao) {
    TConsulta q(conexao, kParesQueFaltam.Texto());
    q.Abrir();
    QList<TPar> pares;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const bool supervisor = q.Campo(1).ComoTexto().trimmed() == QLatin1String("S");
        const bool restrita = TelaSoDeSupervisor(q.Campo(3).ComoTexto());
        pares.append({q.Campo(0).ComoInteiro(), q.Campo(2).ComoInteiro(), supervisor || !restrita});
    }
    return pares;
}

// Inserts the pairs in one no-wait transaction; the count of rows really inserted.
int InserirPares(TConexao& conexao, const QList<TPar>& pares) {
    TOpcoesTransacao opcoes;
    opcoes.esperarTrava = false;
    TTransacao tr(conexao, opcoes);
    TConsulta ins(conexao,
                  QStringLiteral("INSERT INTO PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, EXCLUIR, EDITAR, INCLUIR, VISIVEL) "
                                 "SELECT CAST(:FKUSUARIO AS INTEGER), CAST(:FKTELA AS INTEGER), CAST(:D AS CHAR(1)), "
                                 ":D, :D, :D, :D FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PEMISSOES "
                                 "WHERE FKUSUARIO = :USUARIO_TEM AND FKTELA = :TELA_TEM)"),
                  &tr);
    tr.Iniciar();
    try {
        int inseridos = 0;
        for (const TPar& p : pares) {
            ins.Param(QStringLiteral("FKUSUARIO")) = p.usuario;
            ins.Param(QStringLiteral("USUARIO_TEM")) = p.usuario;
            ins.Param(QStringLiteral("FKTELA")) = p.tela;
            ins.Param(QStringLiteral("TELA_TEM")) = p.tela;
            ins.Param(QStringLiteral("D")) = p.concedido ? QStringLiteral("S") : QStringLiteral("N");
            ins.Executar();
            inseridos += ins.RegistrosAfetados();
        }
        tr.Commit();
        return inseridos;
    } catch (...) {
        try { tr.Rollback(); } catch (...) {}
        throw;
    }
}
}

const QStringList& TelasSoDeSupervisor() {
    static const QStringList telas = {QStringLiteral("MnExecuteScript"), QStringLiteral("MnCompactarBanco"),
                                      QStringLiteral("MnUsuarios"), QStringLiteral("MnPermissoes"),
                                      // The configuration centre: update address, mail account,
                                      // certificate, CSC, the computer's devices, the system's brand.
                                      QStringLiteral("MnCentralConfig"), QStringLiteral("MnConfigFiscais"),
                                      QStringLiteral("MnTerminais"), QStringLiteral("MnSoftHouse")};
    return telas;
}

bool TelaSoDeSupervisor(const QString& tela) {
    return TelasSoDeSupervisor().contains(tela.trimmed(), Qt::CaseInsensitive);
}

std::function<void(int)>& EsperaEntreTentativas() {
    static std::function<void(int)> espera = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    return espera;
}

bool EhConflitoDeGravacao(const std::exception& erro) {
    const auto* banco = dynamic_cast<const EBancoDeDados*>(&erro);
    if (!banco) return false;
    return banco->Tipo() == TTipoErroBanco::ConflitoDeTrava || banco->TemCodigo(CodigoFb::NoDup) ||
           banco->TemCodigo(CodigoFb::UniqueKeyViolation);
}

void AjustaPermissoes(TDados& dados) {
    int conflitos = 0;
    int inseridos = 0;
    bool feito = false;
    QString ultima;
    for (int tentativa = 1; tentativa <= kTentativas && !feito; ++tentativa) {
        const QList<TPar> pares = ParesQueFaltam(dados.Conexao);
        if (pares.isEmpty()) {
            feito = true;
            break;
        }
        try {
            inseridos = InserirPares(dados.Conexao, pares);
            feito = true;
        } catch (const std::exception& e) {
            if (!EhConflitoDeGravacao(e)) {
                LogErro(kArea, kEvento, MensagemDaExcecao(e));
                throw;
            }
            ++conflitos;
            ultima = MensagemDaExcecao(e);
            if (tentativa < kTentativas) EsperaEntreTentativas()((static_cast<int>(::getpid()) + 7 * tentativa) % 40 + 10);
        }
    }
    if (feito && inseridos > 0)
        LogInfo(kArea, kEvento, QStringLiteral("%1 permissao(oes) nova(s), liberada(s)").arg(inseridos));
    if (feito && conflitos > 0)
        LogInfo(kArea, kEvento,
                QStringLiteral("outro terminal gravava as permissoes ao mesmo tempo: %1 conflito(s), em dia na tentativa %2")
                    .arg(conflitos)
                    .arg(conflitos + 1));
    if (!feito)
        LogAviso(kArea, kEvento,
                 QStringLiteral("outro terminal gravava as permissoes ao mesmo tempo e as %1 tentativas esbarraram nele; "
                                "segue assim e o proximo login grava o que faltar | %2")
                     .arg(kTentativas)
                     .arg(ultima));
}

namespace {
void GravarGrupoDaTela(TDados& dados, const QString& tela, const QString& aform) {
    try {
        TConsulta q(dados.Conexao, QStringLiteral("update telas set grupo=:grupo where tela=:tela"), &dados.Transacao);
        q.Param(QStringLiteral("grupo")) = aform;
        q.Param(QStringLiteral("tela")) = tela;
        q.Executar();
        if (dados.Transacao.Ativa()) dados.Transacao.Commit();
    } catch (...) {
        DesfazerEmSilencio(dados.Transacao);
    }
}
}

void UpdateTela(TDados& dados, const QString& aform) { GravarGrupoDaTela(dados, dados.aMenu, aform); }

void Habilitacoes(TDados& dados, const QString& aMenu, const QString& aform) {
    GravarGrupoDaTela(dados, aMenu, aform);
    TConsultaCompartilhada& q = ConsultasDe(dados).qryPermissoesBotao;
    q.Fechar();
    q.Param(QStringLiteral("GRUPO")) = aform;
    q.Param(QStringLiteral("USUARIO")) = dados.idUsuario;
    q.Abrir();
}

bool PodeNoBotao(TDados& dados, const char* coluna) {
    TConsultaCompartilhada& q = ConsultasDe(dados).qryPermissoesBotao;
    return !q.Vazia() && q.Campo(QString::fromLatin1(coluna)).ComoTexto().trimmed() == QLatin1String("S");
}

void Permissoes_NavBar(TDados&) {}
