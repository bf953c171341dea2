#include "fiscal/nfe/NumeracaoFiscal.h"

#include <exception>
#include <optional>

#include "core/data/Buscas.h"
#include "core/data/ComandosDaAbertura.h"
#include "core/data/Rede.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"
#include "schema/localcopy/ModoLocal.h"

#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <unistd.h>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const QString kNFe = QStringLiteral("NFe");

std::mutex travaConsulta;
std::function<TSituacaoChave(const QString&, const QString&)>& ConsultaDeChave() {
    static std::function<TSituacaoChave(const QString&, const QString&)> f;
    return f;
}

TOpcoesTransacao Escrita() {
    TOpcoesTransacao o;
    o.esperarTrava = true;
    o.limiteDeEspera = 5;
    return o;
}

void Pausa() { QThread::msleep(10 + QRandomGenerator::global()->bounded(40)); }

QString SerieSemZeros(const QString& serie) {
    QString s = serie.trimmed();
    while (s.size() >= 2 && s.startsWith('0')) s.remove(0, 1);
    return s;
}

QString TabelaDoModelo(const QString& m) {
    return m == QLatin1String("55") ? QStringLiteral("NFE_MASTER") : QStringLiteral("NFCE_MASTER");
}

// Highest number already stored for the series (seeding a new counter row).
int MaiorNumeroGuardado(TConexao& c, TTransacao& tr, const QString& modelo, int empresa, const QString& serie) {
    QString sql;
    if (modelo == QLatin1String("55"))
        sql = "select max(NUMERO) from NFE_MASTER where SERIE = :S and FKEMPRESA = :E";
    else if (modelo == QLatin1String("65"))
        sql = "select max(NUMERO) from NFCE_MASTER where SERIE = :S and FKEMPRESA = :E";
    else if (modelo == QLatin1String("RPS"))
        sql = "select max(cast(NUMERO_RPS as integer)) from NFSE_MASTER where SERIE_RPS = :S and FKEMPRESA = :E";
    else
        throw Excecao(QStringLiteral("ProximoNumeroFiscal: modelo %1 nao suportado (apenas 55, 65 e RPS).").arg(modelo));
    TConsulta q(c, sql, &tr);
    q.Param("S").ComoTexto(serie);
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}

// The counter row of a series is keyed by company, model and series.
void ChaveDoContador(TConsulta& q, int empresa, const QString& modelo, const QString& serie) {
    q.Param("E").ComoInteiro(empresa);
    q.Param("M").ComoTexto(modelo);
    q.Param("S").ComoTexto(serie);
}

// A new counter row; inicial <= 0 leaves NUMERO_INICIAL empty.
void CriarContador(TConexao& c, TTransacao& tr, int empresa, const QString& modelo, const QString& serie, int numero,
                   int inicial) {
    TConsulta i(c,
                "INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO, NUMERO_INICIAL) "
                "VALUES (:E, :M, :S, :N, :NI)", &tr);
    ChaveDoContador(i, empresa, modelo, serie);
    i.Param("N").ComoInteiro(numero);
    if (inicial > 0)
        i.Param("NI").ComoInteiro(inicial);
    else
        i.Param("NI").Nulo();
    i.Executar();
}

// Steps the counter back only while the number is still the top of the series.
bool RecuarContador(TConexao& c, TTransacao& tr, int empresa, const QString& modelo, const QString& serie,
                    int numero) {
    TConsulta dec(c,
                  "UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = ULTIMO_NUMERO - 1 WHERE FKEMPRESA = :E AND "
                  "MODELO = :M AND SERIE = :S AND ULTIMO_NUMERO = :N", &tr);
    ChaveDoContador(dec, empresa, modelo, serie);
    dec.Param("N").ComoInteiro(numero);
    dec.Executar();
    return dec.RegistrosAfetados() == 1;
}

// Runs a give-back in a write transaction of its own, retried on a lock
// conflict; any other failure is logged under `rotina` and answers "no".
// What the caller writes in the same write as the deletion failed: it goes
// up as it is, the deletion undone with it.
struct EFalhaJunto {
    std::exception_ptr erro;
};

template <class F>
bool DevolverComRetentativas(TConexao& c, const QString& rotina, int numero, const QString& serie, F&& devolver,
                             TTransacao* daChamada = nullptr) {
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        std::optional<TTransacao> propria;
        TTransacao& tr = daChamada ? *daChamada : propria.emplace(c, Escrita());
        try {
            tr.Iniciar();
            return devolver(tr);
        } catch (const EFalhaJunto& f) {
            DesfazerEmSilencio(tr);
            std::rethrow_exception(f.erro);
        } catch (const std::exception& e) {
            DesfazerEmSilencio(tr);
            if (ConflitoOuDuplicada(e) && tentativa < 3) { Pausa(); continue; }
            RegistrarErro(rotina, QStringLiteral("numero %1 serie %2: %3").arg(numero).arg(serie, MensagemDaExcecao(e)));
            return false;
        }
    }
    return false;
}
// An NF-e number is recorded as reserved in the counter's own write: should
// the program die before the note's first save, the next start finds it.
void ReservarNumeroNFe(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero) {
    TConsulta i(c,
                "INSERT INTO NFE_NUMERO_RESERVADO (CODIGO, FKEMPRESA, SERIE, NUMERO, COMPUTADOR, PROCESSO, DATAHORA, "
                "SITUACAO) VALUES (GEN_ID(GEN_NFE_NUMERO_RESERVADO, 1), :E, :S, :N, :C, :P, CURRENT_TIMESTAMP, 'R')",
                &tr);
    i.Param("E").ComoInteiro(empresa);
    i.Param("S").ComoTexto(serie);
    i.Param("N").ComoInteiro(numero);
    i.Param("C").ComoTexto(Getcomputer().left(100));
    i.Param("P").ComoInteiro(static_cast<int>(::getpid()));
    i.Executar();
}

void ApagarReserva(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero) {
    TConsulta d(c, "DELETE FROM NFE_NUMERO_RESERVADO WHERE FKEMPRESA = :E AND SERIE = :S AND NUMERO = :N AND SITUACAO = 'R'",
                &tr);
    d.Param("E").ComoInteiro(empresa);
    d.Param("S").ComoTexto(serie);
    d.Param("N").ComoInteiro(numero);
    d.Executar();
}

// The run that reserved a number is gone when its process no longer exists
// (this computer's own earlier runs only: another computer's are its own).
bool ProcessoAcabou(int pid) {
    if (pid <= 0 || pid == static_cast<int>(::getpid())) return pid != static_cast<int>(::getpid());
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

const QString kPendenteDeInutilizacao = QStringLiteral("pendente de inutilizacao na Sefaz");

// Read by the opening, after the login: prepared while the login waits.
const TComandoDaAbertura kReservasDoComputador{
    TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT CODIGO, FKEMPRESA, NUMERO, PROCESSO, SERIE FROM NFE_NUMERO_RESERVADO "
                   "WHERE SITUACAO = 'R' AND COMPUTADOR = :C ORDER BY CODIGO")};
}  // namespace

TNumeracaoFiscal::TNumeracaoFiscal(TConexao& conexao) : m_conexao(conexao) {}

void TNumeracaoFiscal::DefinirConsultaDeChave(std::function<TSituacaoChave(const QString&, const QString&)> f) {
    std::lock_guard l(travaConsulta);
    ConsultaDeChave() = std::move(f);
}

QString TNumeracaoFiscal::MensagemSerieDeOutroComputador(const QString& aModelo, int aEmpresa, const QString& aSerie) {
    const QString serie = SerieSemZeros(aSerie);
    const QString documento = aModelo == QLatin1String("65")   ? QStringLiteral("da NFC-e")
                              : aModelo == QLatin1String("55") ? QStringLiteral("da NF-e")
                                                               : QStringLiteral("do modelo ") + aModelo;
    QString dono;
    try {
        TConsulta q(m_conexao,
                    "select trim(n.COMPUTADOR) from SYNC_SERIE_DONO d left join SYNC_NO n on n.NO_ID = d.NO_ID "
                    "where d.FKEMPRESA = :E and d.MODELO = :M and d.SERIE = :S");
        q.Param("E").ComoInteiro(aEmpresa);
        q.Param("M").ComoTexto(aModelo);
        q.Param("S").ComoTexto(serie);
        q.Abrir();
        if (!q.Vazia()) dono = q.Campo(0).ComoTexto().trimmed();
    } catch (const std::exception& e) {
        LogAviso(kFiscal, QStringLiteral("dono da serie nao lido"), MensagemDaExcecao(e));
    }
    LogAviso(kFiscal, QStringLiteral("numero recusado: a serie e de outro computador"),
             QStringLiteral("modelo %1 | empresa %2 | serie %3 | dono %4").arg(aModelo).arg(aEmpresa).arg(aSerie, dono));
    if (dono.isEmpty())
        return QStringLiteral("A série %1 %2 é de outro computador, e só ele numera nela. Escolha outra série para este "
                              "computador na Central de Configurações, em Este computador.").arg(serie, documento);
    if (dono.compare(Getcomputer(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("A série %1 %2 é de outra instalação do sistema neste mesmo computador (%3), que emite "
                              "sozinha quando o servidor cai, e por isso só ela numera nela. Emita pela instalação dona "
                              "da série ou escolha outra série para esta, na Central de Configurações, em Este computador.")
            .arg(serie, documento, dono);
    return QStringLiteral("A série %1 %2 é do computador %3, que emite sozinho quando o servidor cai, e por isso só ele "
                          "numera nela. Escolha outra série para este computador na Central de Configurações, em Este "
                          "computador.").arg(serie, documento, dono);
}

int TNumeracaoFiscal::ProximoNumeroFiscal(const QString& aModelo, int aEmpresa, const QString& aSerie,
                                          int aNumeroInicial, bool aForcarReinicio) {
    const QString recusa = TModoLocal::PodeEmitirSemServidor(m_conexao, aEmpresa, aModelo, aSerie);
    if (!recusa.isEmpty()) {
        LogAviso(kFiscal, QStringLiteral("numero recusado sem o servidor"),
                 QStringLiteral("modelo %1 | empresa %2 | serie %3").arg(aModelo).arg(aEmpresa).arg(aSerie));
        throw Excecao(recusa);
    }
    for (int tentativa = 1;; ++tentativa) {
        TTransacao tr(m_conexao, Escrita());
        try {
            tr.Iniciar();
            int numero = 0;
            if (aForcarReinicio) {
                numero = aNumeroInicial > 0 ? aNumeroInicial : 1;
                TConsulta u(m_conexao,
                            "UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = :N, NUMERO_INICIAL = :NI WHERE FKEMPRESA = :E "
                            "AND MODELO = :M AND SERIE = :S", &tr);
                u.Param("N").ComoInteiro(numero);
                u.Param("NI").ComoInteiro(numero);
                ChaveDoContador(u, aEmpresa, aModelo, aSerie);
                u.Executar();
                if (u.RegistrosAfetados() == 0) CriarContador(m_conexao, tr, aEmpresa, aModelo, aSerie, numero, numero);
            } else {
                TConsulta u(m_conexao,
                            "UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = ULTIMO_NUMERO + 1 WHERE FKEMPRESA = :E AND "
                            "MODELO = :M AND SERIE = :S RETURNING ULTIMO_NUMERO", &tr);
                ChaveDoContador(u, aEmpresa, aModelo, aSerie);
                u.Executar();
                if (!u.Vazia() && !u.Campo(0).EhNulo()) numero = u.Campo(0).ComoInteiro();
                if (numero <= 0) {
                    numero = MaiorNumeroGuardado(m_conexao, tr, aModelo, aEmpresa, aSerie) + 1;
                    CriarContador(m_conexao, tr, aEmpresa, aModelo, aSerie, numero, 0);
                }
            }
            if (numero <= 0)
                throw Excecao(QStringLiteral("ProximoNumeroFiscal: numero invalido (<=0) gerado p/ modelo ") + aModelo +
                              QStringLiteral(" serie ") + aSerie + '.');
            if (aModelo == QLatin1String("55")) ReservarNumeroNFe(m_conexao, tr, aEmpresa, aSerie, numero);
            tr.Commit();
            TSentinelaConexao::NumeroFiscalUsado(aModelo, aEmpresa, aSerie, numero);
            TModoLocal::GuardarNumeroNFCe(aModelo, numero, aEmpresa, aSerie);
            return numero;
        } catch (const std::exception& e) {
            DesfazerEmSilencio(tr);
            if (QString::fromUtf8(e.what()).toUpper().contains(QLatin1String("SERIE_DE_OUTRO_COMPUTADOR")))
                throw Excecao(MensagemSerieDeOutroComputador(aModelo, aEmpresa, aSerie));
            if (ConflitoOuDuplicada(e) && tentativa < 12) {
                Pausa();
                continue;
            }
            throw;
        }
    }
}

bool TNumeracaoFiscal::DevolverNumeroFiscal(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero,
                                            int aCodigoNota, TTransacao* aTransacao, const std::function<void()>& aJunto) {
    if (aModelo != QLatin1String("55") && aModelo != QLatin1String("65"))
        throw Excecao(QStringLiteral("DevolverNumeroFiscal: implementado apenas para NF-e (55) e NFC-e (65)."));
    const QString tabela = TabelaDoModelo(aModelo);
    const QString rotina = QStringLiteral("DevolverNumeroFiscal");
    return DevolverComRetentativas(m_conexao, rotina, aNumero, aSerie, [&](TTransacao& tr) {
        TConsulta outra(m_conexao, "select count(*) from " + tabela +
                                       " where FKEMPRESA = :E and SERIE = :S and NUMERO = :N and CODIGO <> :C", &tr);
        outra.Param("E").ComoInteiro(aEmpresa);
        outra.Param("S").ComoTexto(aSerie);
        outra.Param("N").ComoInteiro(aNumero);
        outra.Param("C").ComoInteiro(aCodigoNota);
        outra.Abrir();
        if (outra.Campo(0).ComoInt64() > 0) { tr.Rollback(); return false; }
        TConsulta nota(m_conexao, "select CHAVE from " + tabela +
                                      " where CODIGO = :C and (PROTOCOLO is null or trim(PROTOCOLO) = '')", &tr);
        nota.Param("C").ComoInteiro(aCodigoNota);
        nota.Abrir();
        if (nota.Linhas() != 1) { tr.Rollback(); return false; }
        // A note with a key may have been sent and authorised without the
        // answer reaching us: only the authority can say it is not there.
        const QString chave = nota.Campo(0).ComoTexto().trimmed();
        if (!chave.isEmpty()) {
            std::function<TSituacaoChave(const QString&, const QString&)> consulta;
            {
                std::lock_guard l(travaConsulta);
                consulta = ConsultaDeChave();
            }
            const TSituacaoChave s = consulta ? consulta(aModelo, chave) : TSituacaoChave::SemResposta;
            if (s != TSituacaoChave::Desconhecida) {
                tr.Rollback();
                LogAviso(kFiscal, QStringLiteral("numero nao devolvido: a SEFAZ pode conhecer a nota"),
                         QStringLiteral("numero %1 serie %2 chave %3").arg(aNumero).arg(aSerie, chave));
                return false;
            }
        }
        if (!RecuarContador(m_conexao, tr, aEmpresa, aModelo, aSerie, aNumero)) { tr.Rollback(); return false; }
        if (aModelo == QLatin1String("55")) ApagarReserva(m_conexao, tr, aEmpresa, aSerie, aNumero);
        auto apagar = [&](const QString& sql) {
            TConsulta d(m_conexao, sql, &tr);
            d.Param("C").ComoInteiro(aCodigoNota);
            d.Executar();
        };
        QStringList vinculos;
        if (aModelo == QLatin1String("65")) {
            apagar("delete from NFCE_DETALHE where FKVENDA = :C");
            apagar("delete from NFCE_CARTA where FK_NFCE = :C");
        } else {
            apagar("delete from NFE_DETALHE where FKNFE = :C");
            apagar("delete from NFE_FATURA where FKNFE = :C");
            apagar("delete from NFE_REFERENCIA where FK_NFE = :C");
            const std::pair<const char*, const char*> tabelas[] = {{"DEVOLUCAO_MASTER", "devolucao de venda"},
                                                                   {"DEVOLUCA_COMPRA_M", "devolucao de compra"},
                                                                   {"OS_MASTER", "O.S."},
                                                                   {"CRECEBER", "contas a receber"}};
            for (const auto& [t, rotulo] : tabelas) {
                TConsulta col(m_conexao, "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T "
                                         "and RDB$FIELD_NAME = 'FK_NFE'", &tr);
                col.Param("T").ComoTexto(QString::fromLatin1(t));
                col.Abrir();
                if (col.Campo(0).ComoInt64() == 0) continue;
                TConsulta q(m_conexao, QStringLiteral("select CODIGO from %1 where FK_NFE = :C").arg(t), &tr);
                q.Param("C").ComoInteiro(aCodigoNota);
                q.Abrir();
                QStringList chaves;
                for (q.Primeiro(); !q.Eof(); q.Proximo()) chaves << q.Campo(0).ComoTexto();
                if (chaves.isEmpty()) continue;
                apagar(QStringLiteral("update %1 set FK_NFE = null where FK_NFE = :C").arg(t));
                vinculos << QString::fromLatin1(rotulo) + ' ' + chaves.join(',');
                if (QLatin1String(t) != QLatin1String("OS_MASTER")) continue;
                for (const QString& os : chaves) {
                    try {
                        TConsulta ev(m_conexao,
                                     "insert into OS_EVENTO (CODIGO, FK_OS, DATA_HORA, TIPO, DESCRICAO) select "
                                     "coalesce(max(CODIGO), 0) + 1, :OS, current_timestamp, 'FATURAMENTO', :D from OS_EVENTO",
                                     &tr);
                        ev.Param("OS").ComoInteiro(os.toInt());
                        ev.Param("D").ComoTexto(QStringLiteral("NF-e n. %1 série %2 excluída antes da transmissão "
                                                               "(número devolvido ao contador) e desvinculada da OS")
                                                    .arg(aNumero).arg(aSerie));
                        ev.Executar();
                    } catch (const std::exception& e) {
                        LogAviso(kNFe, QStringLiteral("evento da O.S. nao gravado na exclusao da nota"),
                                 QStringLiteral("OS ") + os + QStringLiteral(": ") + MensagemDaExcecao(e));
                    }
                }
            }
        }
        TConsulta del(m_conexao, "delete from " + tabela + " where CODIGO = :C", &tr);
        del.Param("C").ComoInteiro(aCodigoNota);
        del.Executar();
        if (del.RegistrosAfetados() != 1) { tr.Rollback(); return false; }
        if (aJunto) {
            try {
                aJunto();
            } catch (...) {
                throw EFalhaJunto{std::current_exception()};
            }
        }
        tr.Commit();
        if (!vinculos.isEmpty())
            LogInfo(kNFe, QStringLiteral("vinculos da nota apagada desligados"),
                    QStringLiteral("nota %1 numero %2 serie %3: %4").arg(aCodigoNota).arg(aNumero).arg(aSerie,
                                                                                              vinculos.join("; ")));
        return true;
    }, aTransacao);
}

bool TNumeracaoFiscal::EhUltimoDaSerie(const QString& aModelo, int aEmpresa, const QString& aSerie, int aNumero) {
    TConsulta q(m_conexao, "select count(*) from CONTADOR_FISCAL where FKEMPRESA = :E and MODELO = :M and SERIE = :S "
                           "and ULTIMO_NUMERO = :N");
    ChaveDoContador(q, aEmpresa, aModelo, aSerie);
    q.Param("N").ComoInteiro(aNumero);
    q.Abrir();
    return q.Campo(0).ComoInt64() > 0;
}

bool TNumeracaoFiscal::DevolverNumeroFiscalSemNota(const QString& aModelo, int aEmpresa, const QString& aSerie,
                                                   int aNumero) {
    if (aNumero <= 0 || (aModelo != QLatin1String("55") && aModelo != QLatin1String("65"))) return false;
    const QString rotina = QStringLiteral("DevolverNumeroFiscalSemNota");
    return DevolverComRetentativas(m_conexao, rotina, aNumero, aSerie, [&](TTransacao& tr) {
        TConsulta q(m_conexao, "select count(*) from " + TabelaDoModelo(aModelo) +
                                   " where FKEMPRESA = :E and SERIE = :S and NUMERO = :N", &tr);
        q.Param("E").ComoInteiro(aEmpresa);
        q.Param("S").ComoTexto(aSerie);
        q.Param("N").ComoInteiro(aNumero);
        q.Abrir();
        if (q.Campo(0).ComoInt64() > 0) { tr.Rollback(); return false; }
        if (!RecuarContador(m_conexao, tr, aEmpresa, aModelo, aSerie, aNumero)) { tr.Rollback(); return false; }
        if (aModelo == QLatin1String("55")) ApagarReserva(m_conexao, tr, aEmpresa, aSerie, aNumero);
        tr.Commit();
        return true;
    });
}

void TNumeracaoFiscal::LiberarReserva(TTransacao& aTransacao, int aEmpresa, const QString& aSerie, int aNumero) {
    ApagarReserva(m_conexao, aTransacao, aEmpresa, aSerie, aNumero);
}

void TNumeracaoFiscal::DeixarNumeroPendente(int aEmpresa, const QString& aSerie, int aNumero, const QString& aMotivo) {
    try {
        TTransacao tr(m_conexao, Escrita());
        tr.Iniciar();
        TConsulta u(m_conexao,
                    "UPDATE NFE_NUMERO_RESERVADO SET SITUACAO = 'P', MOTIVO = :M WHERE FKEMPRESA = :E AND SERIE = :S "
                    "AND NUMERO = :N AND SITUACAO = 'R'", &tr);
        u.Param("M").ComoTexto(aMotivo.left(500));
        u.Param("E").ComoInteiro(aEmpresa);
        u.Param("S").ComoTexto(aSerie);
        u.Param("N").ComoInteiro(aNumero);
        u.Executar();
        tr.Commit();
    } catch (const std::exception& e) {
        // The reservation stays 'R': the next start turns it pending.
        LogAviso(kFiscal, QStringLiteral("numero de NF-e pendente nao marcado"),
                 QStringLiteral("numero %1 serie %2 empresa %3: %4").arg(aNumero).arg(aSerie).arg(aEmpresa).arg(MensagemDaExcecao(e)));
    }
}

int TNumeracaoFiscal::ConferirNumerosReservados() {
    struct TReserva { int codigo, empresa, numero, processo; QString serie; };
    QList<TReserva> reservas;
    {
        TConsulta q(m_conexao, kReservasDoComputador.Texto());
        q.Param("C").ComoTexto(Getcomputer().left(100));
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            reservas.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                             q.Campo(3).ComoInteiro(), q.Campo(4).ComoTexto().trimmed()});
    }
    int pendentes = 0;
    for (const TReserva& r : reservas) {
        TTransacao tr(m_conexao, Escrita());
        tr.Iniciar();
        TConsulta nota(m_conexao, "SELECT COUNT(*) FROM NFE_MASTER WHERE FKEMPRESA = :E AND SERIE = :S AND NUMERO = :N",
                       &tr);
        nota.Param("E").ComoInteiro(r.empresa);
        nota.Param("S").ComoTexto(r.serie);
        nota.Param("N").ComoInteiro(r.numero);
        nota.Abrir();
        const bool guardada = nota.Campo(0).ComoInt64() > 0;
        if (!guardada && !ProcessoAcabou(r.processo)) { tr.Rollback(); continue; }
        TConsulta u(m_conexao,
                    guardada ? QStringLiteral("DELETE FROM NFE_NUMERO_RESERVADO WHERE CODIGO = :C AND SITUACAO = 'R'")
                             : QStringLiteral("UPDATE NFE_NUMERO_RESERVADO SET SITUACAO = 'P', MOTIVO = :M "
                                              "WHERE CODIGO = :C AND SITUACAO = 'R'"),
                    &tr);
        u.Param("C").ComoInteiro(r.codigo);
        if (!guardada) u.Param("M").ComoTexto(QStringLiteral("o programa parou entre o contador e a gravacao da nota"));
        u.Executar();
        const bool marcou = u.RegistrosAfetados() == 1;
        tr.Commit();
        if (guardada || !marcou) continue;
        ++pendentes;
        LogAviso(kFiscal, QStringLiteral("numero de NF-e consumido sem virar nota"),
                 QStringLiteral("numero %1 serie %2 empresa %3 - a gravacao anterior falhou depois de o contador andar; ")
                         .arg(r.numero)
                         .arg(r.serie)
                         .arg(r.empresa) +
                     kPendenteDeInutilizacao);
    }
    return pendentes;
}

bool TNumeracaoFiscal::DevolverNumeroNFCeDaVenda(int aVenda) {
    struct TNota { int codigo, empresa, numero; QString serie, situacao; };
    QList<TNota> notas;
    {
        TConsulta q(m_conexao,
                    "select CODIGO, FKEMPRESA, NUMERO, SERIE, SITUACAO from NFCE_MASTER where FK_VENDA = :V and "
                    "(PROTOCOLO is null or trim(PROTOCOLO) = '') and (CHAVE is null or trim(CHAVE) = '') and XML is null "
                    "order by NUMERO desc");
        q.Param("V").ComoInteiro(aVenda);
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            notas.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                          q.Campo(3).ComoTexto(), q.Campo(4).ComoTexto()});
    }
    bool algum = false;
    for (const TNota& n : notas) {
        if (DevolverNumeroFiscal(QStringLiteral("65"), n.empresa, n.serie, n.numero, n.codigo)) {
            algum = true;
            LogInfo(kFiscal, QStringLiteral("numero da NFC-e devolvido ao contador"),
                    QStringLiteral("venda %1 numero %2 serie %3 (nunca autorizada)").arg(aVenda).arg(n.numero).arg(n.serie));
        } else {
            LogAviso(kFiscal, QStringLiteral("NFC-e da venda cancelada mantida"),
                     QStringLiteral("venda %1 numero %2 serie %3 situacao %4: nao e o topo da serie - inutilize pela "
                                    "tela de NFC-e").arg(aVenda).arg(n.numero).arg(n.serie, n.situacao));
        }
    }
    return algum;
}
