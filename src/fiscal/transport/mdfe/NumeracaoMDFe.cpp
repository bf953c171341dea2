/*
 * Creates manifests with a number that concurrent computers can't both take, and checks numbers
 * typed by hand. CriarMDFe reads the series, locks its counter row, picks the number, inserts the
 * manifest and moves the counter, all in one transaction. The lock has to come before the number
 * is chosen, because it is what makes a second computer wait. A conflict or duplicate undoes the
 * whole attempt and starts again with fresh reads.
 */
#include "fiscal/transport/mdfe/NumeracaoMDFe.h"

#include "core/log/Log.h"
#include "fiscal/transport/NumeroPendenteDFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QList>
#include <QRandomGenerator>
#include <QThread>

namespace {
// Hook shared by the whole process, empty until DefinirAntesDeGravar sets it. CriarMDFe calls it
// with the number already chosen and the counter row still locked.
std::function<void()>& AntesDeGravar() {
    static std::function<void()> f;
    return f;
}

// The series goes through an integer, so " 001 " comes out as "1" and matches the text used in the
// counter. A missing row, a null, a text that isn't a number and a negative value all raise the
// same message; 0 is accepted.
QString Serie(TConexao& c, TTransacao& tr, int empresa) {
    TConsulta q(c, QStringLiteral("SELECT MDFE_SERIE FROM VENDAS_PARAMETROS WHERE EMPRESA = :E"), &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    bool ok = false;
    const int s = q.Vazia() || q.Campo(0).EhNulo() ? -1 : q.Campo(0).ComoTexto().trimmed().toInt(&ok);
    if (!ok || s < 0) throw Excecao(QStringLiteral("Cadastre o número de série do MDF-e nos parâmetros fiscais."));
    return QString::number(s);
}

// The update changes nothing but a null into 0. Its purpose is the row lock, held until the
// transaction ends, and the RETURNING that reads the last number under that lock. When the series
// has no counter yet, the row is created at 0, so the first number can be 1.
int SegurarContador(TConexao& c, TTransacao& tr, int empresa, const QString& serie) {
    TConsulta u(c, QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = COALESCE(ULTIMO_NUMERO, 0) WHERE FKEMPRESA = :E "
                                  "AND MODELO = '58' AND SERIE = :S RETURNING ULTIMO_NUMERO"), &tr);
    u.Param("E").ComoInteiro(empresa);
    u.Param("S").ComoTexto(serie);
    u.Executar();
    if (u.RegistrosAfetados() == 1) return u.Campo(0).ComoInteiro();
    TConsulta i(c, QStringLiteral("INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) VALUES (:E, '58', :S, 0)"), &tr);
    i.Param("E").ComoInteiro(empresa);
    i.Param("S").ComoTexto(serie);
    i.Executar();
    return 0;
}

int Inserir(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero, const QDate& hoje) {
    TConsulta uf(c, QStringLiteral("SELECT UF FROM EMPRESA WHERE CODIGO = :E"), &tr);
    uf.Param("E").ComoInteiro(empresa);
    uf.Abrir();
    TConsulta q(c, QStringLiteral(
                       "INSERT INTO MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, DATA, SITUACAO, TIPO_MDFE, TIPO, MODAL, "
                       "FK_TRANSPORTADOR, CARGA_PROPRIA, UF_INICIO, UF_FIM, ID_MUNICIPIO, QTD_CTE, VALOR_CARGA, UNIDADE_CARGA, "
                       "TIPO_CARGA, DH_INI_VIAGEM, IND_CANAL_VERDE, IND_CARREGA_POSTERIOR, IND_ALTO_DESEMP, IND_PAG, RESP_VP, "
                       "RESP_SEGURO) VALUES (GEN_ID(GEN_MDFE_MASTER_ID, 1), :E, :S, :N, :D, 'A', 'NFE', 'NENHUM', 1, 0, 'N', :UF, "
                       ":UF, '0', 1, 0, '1', 4, :H, 'N', 'N', 'N', 0, 0, 1) RETURNING CODIGO"), &tr);
    q.Param("E").ComoInteiro(empresa);
    q.Param("S").ComoInteiro(serie.toInt());
    q.Param("N").ComoInteiro(numero);
    q.Param("D").ComoData(hoje);
    // Both ends of the route start as the company's own state, or as an empty text when it has
    // none.
    q.Param("UF").ComoTexto(uf.Vazia() || uf.Campo(0).EhNulo() ? QString() : uf.Campo(0).ComoTexto().trimmed().toUpper());
    q.Param("H").ComoDataHora(Relogio::Agora());
    q.Executar();
    return q.Campo(0).ComoInteiro();
}

void GravarContador(TConexao& c, TTransacao& tr, int empresa, const QString& serie, int numero) {
    TConsulta u(c, QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = :N WHERE FKEMPRESA = :E AND MODELO = '58' AND SERIE = :S"),
                &tr);
    u.Param("N").ComoInteiro(numero);
    u.Param("E").ComoInteiro(empresa);
    u.Param("S").ComoTexto(serie);
    u.Executar();
}
}  // namespace

void TNumeracaoMDFe::DefinirAntesDeGravar(std::function<void()> f) { AntesDeGravar() = std::move(f); }

TMDFeNovo TNumeracaoMDFe::CriarMDFe(TConexao& c, int empresa, const QDate& hoje) {
    for (int tentativa = 1;; ++tentativa) {
        TTransacao tr(c);
        try {
            tr.Iniciar();
            TMDFeNovo r;
            r.Serie = Serie(c, tr, empresa);
            const int contador = SegurarContador(c, tr, empresa, r.Serie);
            const int livre = ProximoNumeroLivre(c, TabelaDFe(TDocumentoFiscal::dfMDFe), empresa, r.Serie, &tr);
            // The larger one wins. Counter 41 with 45 as the next free number gives 45; counter 50
            // with 45 free gives 51. A counter that fell behind the table therefore can't hand out
            // a used number.
            r.Numero = std::max(contador + 1, livre);
            if (AntesDeGravar()) AntesDeGravar()();
            r.Codigo = Inserir(c, tr, empresa, r.Serie, r.Numero, hoje);
            GravarContador(c, tr, empresa, r.Serie, r.Numero);
            tr.Commit();
            LogInfo(QStringLiteral("MDFe"), QStringLiteral("MDF-e novo numerado"),
                    QStringLiteral("codigo %1 | serie %2 | numero %3").arg(r.Codigo).arg(r.Serie).arg(r.Numero));
            return r;
        } catch (const std::exception& e) {
            // Undone before the wait, so the counter row isn't kept locked while this attempt
            // sleeps.
            DesfazerEmSilencio(tr);
            // Up to 40 attempts, with a random pause of 5 to 34 ms so that computers in conflict
            // don't retry in step. Another kind of error, or a conflict on attempt 40, goes to the
            // caller.
            if (ConflitoOuDuplicada(e) && tentativa < 40) {
                QThread::msleep(5 + QRandomGenerator::global()->bounded(30));
                continue;
            }
            throw;
        }
    }
}

// The manifest's own code is left out, so saving it again with the number it already has isn't
// reported as a repetition.
QList<int> TNumeracaoMDFe::NumeroEmUso(TConexao& c, int empresa, int numero, int codigo) {
    TConsulta q(c, QStringLiteral("SELECT CODIGO FROM MDFE_MASTER WHERE FK_EMPRESA = :E AND NUMERO_MDFE = :N AND CODIGO <> :C ORDER BY CODIGO"));
    q.Param("E").ComoInteiro(empresa);
    q.Param("N").ComoInteiro(numero);
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    QList<int> r;
    for (; !q.Eof(); q.Proximo()) r << q.Campo(0).ComoInteiro();
    return r;
}

void TNumeracaoMDFe::ConferirNumero(TConexao& c, int empresa, int numero, int codigo) {
    // The range is tested first, so a number outside it never reaches the database.
    if (numero < 1 || numero > 999999999) throw Excecao(QStringLiteral("O número do MDF-e vai de 1 a 999999999."));
    if (!NumeroEmUso(c, empresa, numero, codigo).isEmpty()) throw Excecao(QStringLiteral("Já existe MDFe com esta numeração!"));
}
