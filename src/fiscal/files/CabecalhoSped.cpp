#include "fiscal/files/CabecalhoSped.h"

#include "core/data/Dados.h"
#include "platform/base/Decimal.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

namespace {
QString Remessa(const TPedidoCabecalhoSped& p)
{
    return p.Substituto ? QStringLiteral("S") : QStringLiteral("O");
}

// The EFD ICMS/IPI stores "F" for a ticked "Sem Movimento", the
// EFD-Contribuições the opposite; nothing reads the column.
QString SemMovimento(const TPedidoCabecalhoSped& p)
{
    const bool f = p.Arquivo == TArquivoSped::Fiscal ? p.SemMovimento : !p.SemMovimento;
    return f ? QStringLiteral("F") : QStringLiteral("T");
}
}

QString TCabecalhoSped::ConferirPeriodo(const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return QStringLiteral("Informe as datas do período.");
    if (inicio > fim)
        return QStringLiteral("A data final não pode ser menor que a inicial.");
    if (inicio.year() < 2008 || fim.year() > 2100)
        return QStringLiteral("O período está fora das datas aceitas pelo SPED.");
    if (inicio.year() != fim.year() || inicio.month() != fim.month())
        return QStringLiteral("O período do SPED é de um único mês.");
    return {};
}

int TCabecalhoSped::Localizar(TDados& dados, int empresa, const QDate& inicio, const QDate& fim)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT MAX(CODIGO) FROM SPED WHERE FK_EMPRESA = :E "
                                              "AND DATA_INI = :I AND DATA_FIM = :F"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Param(QStringLiteral("I")).ComoData(inicio);
    q.Param(QStringLiteral("F")).ComoData(fim);
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}

TCabecalhoSped::TCabecalhoSped(TDados& dados, const TPedidoCabecalhoSped& pedido) : dados_(dados), pedido_(pedido)
{
    const QString recusa = ConferirPeriodo(pedido.Inicio, pedido.Fim);
    if (!recusa.isEmpty())
        throw std::invalid_argument(recusa.toStdString());
    if (pedido.Empresa <= 0)
        throw std::invalid_argument("Escolha a empresa do SPED.");
    codigo_ = Localizar(dados, pedido.Empresa, pedido.Inicio, pedido.Fim);
    jaExistia_ = codigo_ > 0;
    if (!jaExistia_) {
        dados.GravarAtomico(QStringLiteral("cabeçalho do SPED"), [&] {
            codigo_ = dados.Numerador(QStringLiteral("SPED"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            TConsulta i(dados.Conexao, QStringLiteral(
                "INSERT INTO SPED (CODIGO, DATA_INI, DATA_FIM, FK_EMPRESA, FK_USUARIO, FK_CONTADOR, REMESSA, "
                "SEMMOVIMENTO, RECIBO, DTEMISSAO) VALUES (:C, :I, :F, :E, :U, :CT, :R, :SM, :REC, CURRENT_DATE)"),
                &dados.Transacao);
            i.Param(QStringLiteral("C")).ComoInteiro(codigo_);
            i.Param(QStringLiteral("I")).ComoData(pedido.Inicio);
            i.Param(QStringLiteral("F")).ComoData(pedido.Fim);
            i.Param(QStringLiteral("E")).ComoInteiro(pedido.Empresa);
            i.Param(QStringLiteral("U")).ComoInteiro(pedido.Usuario);
            i.Param(QStringLiteral("CT")).ComoInteiro(pedido.Contador);
            i.Param(QStringLiteral("R")).ComoTexto(Remessa(pedido));
            i.Param(QStringLiteral("SM")).ComoTexto(SemMovimento(pedido));
            i.Param(QStringLiteral("REC")).ComoTexto(pedido.Recibo.left(41));
            i.Executar();
        });
    }
    // The hold: the header's update, uncommitted until the run ends. Another
    // run of the same header fails at once instead of queueing behind it.
    TOpcoesTransacao semEspera;
    semEspera.esperarTrava = false;
    trava_ = std::make_unique<TTransacao>(dados.Conexao, semEspera);
    trava_->Iniciar();
    try {
        TConsulta u(dados.Conexao, QStringLiteral(
            "UPDATE SPED SET FK_CONTADOR = :CT, DTEMISSAO = CURRENT_DATE, REMESSA = :R, SEMMOVIMENTO = :SM, "
            "RECIBO = :REC WHERE CODIGO = :C"), trava_.get());
        u.Param(QStringLiteral("CT")).ComoInteiro(pedido.Contador);
        u.Param(QStringLiteral("R")).ComoTexto(Remessa(pedido));
        u.Param(QStringLiteral("SM")).ComoTexto(SemMovimento(pedido));
        u.Param(QStringLiteral("REC")).ComoTexto(pedido.Recibo.left(41));
        u.Param(QStringLiteral("C")).ComoInteiro(codigo_);
        u.Executar();
    } catch (const EBancoDeDados& e) {
        trava_->Rollback();
        trava_.reset();
        if (e.Tipo() == TTipoErroBanco::ConflitoDeTrava)
            throw ESpedEmUso();
        throw;
    }
}

TCabecalhoSped::~TCabecalhoSped()
{
    try {
        Abandonar();
    } catch (...) {
        // The connection went away: the server drops the hold with it.
    }
}

void TCabecalhoSped::Encerrar(const Decimal& saldoCredorTransportar)
{
    if (!trava_)
        return;
    TConsulta u(dados_.Conexao, QStringLiteral("UPDATE SPED SET VL_SLD_CREDOR_TRANSPORTAR = :V WHERE CODIGO = :C"),
                trava_.get());
    u.Param(QStringLiteral("V")).ComoDecimal(saldoCredorTransportar.Arredondado(2));
    u.Param(QStringLiteral("C")).ComoInteiro(codigo_);
    u.Executar();
    trava_->Commit();
    trava_.reset();
}

void TCabecalhoSped::Abandonar()
{
    if (!trava_)
        return;
    // The header's new choices stand even when the file was not written.
    trava_->Commit();
    trava_.reset();
}

void TCabecalhoSped::ApagaRegistro(bool apaga1601)
{
    const QStringList comandos{
        QStringLiteral("DELETE FROM SPED_C170 WHERE FK_C100 IN (SELECT CODIGO FROM SPED_C100 WHERE FK_SPED = :S)"),
        QStringLiteral("DELETE FROM SPED_C190 WHERE FK_C100 IN (SELECT CODIGO FROM SPED_C100 WHERE FK_SPED = :S)"),
        QStringLiteral("DELETE FROM SPED_H010 WHERE FK_H005 IN (SELECT CODIGO FROM SPED_H005 WHERE FK_SPED = :S)"),
        QStringLiteral("DELETE FROM SPED_PRODUTOS WHERE FK_SPED = :S"),
        QStringLiteral("DELETE FROM SPED_PARTICIPANTES WHERE FK_SPED = :S"),
        QStringLiteral("DELETE FROM SPED_UNIDADE WHERE FK_SPED = :S"),
        QStringLiteral("DELETE FROM SPED_H005 WHERE FK_SPED = :S"),
        QStringLiteral("DELETE FROM SPED_C100 WHERE FK_SPED = :S"),
    };
    dados_.GravarAtomico(QStringLiteral("limpeza das tabelas do SPED"), [&] {
        for (const QString& sql : comandos) {
            TConsulta d(dados_.Conexao, sql, &dados_.Transacao);
            d.Param(QStringLiteral("S")).ComoInteiro(codigo_);
            d.Executar();
        }
        if (apaga1601) {
            TConsulta d(dados_.Conexao, QStringLiteral("DELETE FROM SPED_1601 WHERE FK_SPED = :S"), &dados_.Transacao);
            d.Param(QStringLiteral("S")).ComoInteiro(codigo_);
            d.Executar();
        }
    });
}

Decimal TCabecalhoSped::ObterSaldoCredorAnterior(TDados& dados, int empresa, const QDate& inicio)
{
    const QDate primeiro = QDate(inicio.year(), inicio.month(), 1).addMonths(-1);
    const QDate ultimo = primeiro.addDays(primeiro.daysInMonth() - 1);
    TConsulta q(dados.Conexao, QStringLiteral(
        "SELECT FIRST 1 VL_SLD_CREDOR_TRANSPORTAR FROM SPED WHERE FK_EMPRESA = :E AND DATA_INI >= :I "
        "AND DATA_FIM <= :F ORDER BY CODIGO DESC"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Param(QStringLiteral("I")).ComoData(primeiro);
    q.Param(QStringLiteral("F")).ComoData(ultimo);
    q.Abrir();
    return q.Vazia() ? Decimal(0, 2) : q.Campo(0).ComoDecimal();
}
