#include "fiscal/transport/NumeracaoCTe.h"

#include "core/log/Log.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

namespace {
std::function<void()>& AntesDeGravar() {
    static std::function<void()> f;
    return f;
}

struct TParametrosCTe {
    QString serie;
    int numeroInicial = 1;
};

TParametrosCTe Parametros(TConexao& c, TTransacao& tr, int empresa) {
    TConsulta q(c, QStringLiteral("SELECT CTE_SERIE, CTE_NUMERO FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"), &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    TParametrosCTe p;
    if (q.Vazia()) return p;
    p.serie = q.Campo(0).ComoTexto().trimmed();
    bool ok = false;
    const int n = q.Campo(1).ComoTexto().trimmed().toInt(&ok);
    p.numeroInicial = ok && n > 0 ? n : 1;
    return p;
}

// Holds the counter row of the series (creating it at 0 the first time) and
// gives its last number.
int SegurarContador(TConexao& c, TTransacao& tr, int empresa, const QString& serie) {
    TConsulta u(c, QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = COALESCE(ULTIMO_NUMERO, 0) WHERE FKEMPRESA = :E "
                                  "AND MODELO = '57' AND SERIE = :S RETURNING ULTIMO_NUMERO"), &tr);
    u.Param("E").ComoInteiro(empresa);
    u.Param("S").ComoTexto(serie);
    u.Executar();
    if (u.RegistrosAfetados() == 1) return u.Campo(0).ComoInteiro();
    TConsulta i(c, QStringLiteral("INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) VALUES (:E, '57', :S, 0)"),
                &tr);
    i.Param("E").ComoInteiro(empresa);
    i.Param("S").ComoTexto(serie);
    i.Executar();
    return 0;
}

int Inserir(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero, const QDate& hoje) {
    TConsulta q(c, QStringLiteral(
                       "INSERT INTO CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, DOCUMENTO, TIPO, DATA, "
                       "TOMADOR, FINALIDADE, METRAGEM, QTD, TOTAL, RECEBIDO, VPIS, VCOFINS, VINSS, VIR, VCLSS, VTOTTIRB, "
                       "VALOR_SERVICO, VALOR_CARGA, ALIQUOTA_ICMS, BASE_ICMS, VALOR_ICMS, OUTROS_TRIBUTOS) VALUES "
                       "(GEN_ID(GEN_CTE_MASTER_ID, 1), :E, :N, 57, :S, 'A', 'N', 'CTE', :D, '0', 0, '0', 1, 0, 0, 0, 0, 0, "
                       "0, 0, 0, 0, 0, 0, 0, 0, 0) RETURNING CODIGO"), &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Param("N").ComoInteiro(numero);
    q.Param("S").ComoInteiro(serie.toInt());
    q.Param("D").ComoData(hoje);
    q.Executar();
    return q.Campo(0).ComoInteiro();
}

int InserirOS(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero, const QDateTime& agora) {
    // TAF stays empty: a placeholder would reach the authority as a real charter term.
    TConsulta q(c, QStringLiteral(
                       "INSERT INTO CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, DOCUMENTO, DATA, HORA, "
                       "FINALIDADE, TIPOSERVICO, RESPSEG, TAF, NROREGESTADUAL, QTD, TOTAL, RECEBIDO, VPIS, VCOFINS, VINSS, VIR, "
                       "VCLSS, VTOTTIRB) VALUES (GEN_ID(GEN_CTE_MASTER_ID, 1), :E, :N, 67, :S, '1', 'N', :D, :H, 0, 5, 0, '', "
                       "'', 0, 0, 0, 0, 0, 0, 0, 0, 0) RETURNING CODIGO"), &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Param("N").ComoInteiro(numero);
    q.Param("S").ComoInteiro(serie.toInt());
    q.Param("D").ComoData(agora.date());
    q.Param("H").ComoTexto(agora.time().toString(QStringLiteral("HH:mm:ss")));
    q.Executar();
    return q.Campo(0).ComoInteiro();
}

void GravarContador(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero) {
    TConsulta u(c, QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = :N WHERE FKEMPRESA = :E AND MODELO = '57' "
                                  "AND SERIE = :S"), &tr);
    u.Param("N").ComoInteiro(numero);
    u.Param("E").ComoInteiro(empresa);
    u.Param("S").ComoTexto(serie);
    u.Executar();
}
}  // namespace

void TNumeracaoCTe::DefinirAntesDeGravar(std::function<void()> f) { AntesDeGravar() = std::move(f); }

namespace {
TCTeNovo Numerar(TConexao& c, int empresa, const std::function<int(TTransacao&, const QString&, int)>& inserir) {
    QString serie;
    for (int tentativa = 1;; ++tentativa) {
        TTransacao tr(c);
        try {
            tr.Iniciar();
            const TParametrosCTe p = Parametros(c, tr, empresa);
            bool numerica = false;
            const int s = p.serie.toInt(&numerica);
            if (p.serie.isEmpty() || !numerica || s < 0) throw Excecao(QStringLiteral("Cadaste o numero de Série do CTe"));
            TCTeNovo r;
            r.Serie = serie = QString::number(s);
            const int contador = SegurarContador(c, tr, empresa, r.Serie);
            const int livre = ProximoNumeroLivre(c, TabelaDFe(TDocumentoFiscal::dfCTe), empresa, r.Serie, &tr);
            const int usado = std::max(contador, livre - 1);
            r.Numero = usado == 0 ? p.numeroInicial : usado + 1;
            if (AntesDeGravar()) AntesDeGravar()();
            r.Codigo = inserir(tr, r.Serie, r.Numero);
            GravarContador(c, tr, empresa, r.Serie, r.Numero);
            tr.Commit();
            LogInfo(QStringLiteral("CTe"), QStringLiteral("CT-e novo numerado"),
                    QStringLiteral("codigo %1 | serie %2 | numero %3").arg(r.Codigo).arg(r.Serie).arg(r.Numero));
            return r;
        } catch (const std::exception& e) {
            DesfazerEmSilencio(tr);
            if (QString::fromUtf8(e.what()).toUpper().contains(QLatin1String("SERIE_DE_OUTRO_COMPUTADOR")))
                throw Excecao(TNumeracaoFiscal(c).MensagemSerieDeOutroComputador(QStringLiteral("57"), empresa, serie));
            if (ConflitoOuDuplicada(e) && tentativa < 40) {
                QThread::msleep(5 + QRandomGenerator::global()->bounded(30));
                continue;
            }
            throw;
        }
    }
}
}  // namespace

TCTeNovo TNumeracaoCTe::CriarCTe(TConexao& c, int empresa, const QDate& hoje) {
    return Numerar(c, empresa, [&](TTransacao& tr, const QString& serie, int numero) {
        return Inserir(c, tr, empresa, serie, numero, hoje);
    });
}

TCTeNovo TNumeracaoCTe::CriarCTeOS(TConexao& c, int empresa, const QDateTime& agora) {
    return Numerar(c, empresa, [&](TTransacao& tr, const QString& serie, int numero) {
        return InserirOS(c, tr, empresa, serie, numero, agora);
    });
}

void TNumeracaoCTe::SegurarSerie(TConexao& c, TTransacao& tr, int empresa, const QString& serie) {
    SegurarContador(c, tr, empresa, SerieDFe(serie));
}
