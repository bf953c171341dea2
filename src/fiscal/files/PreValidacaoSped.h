#pragma once
// The checks run over a run's staged work rows before its file is written,
// looking for what the authority's validation program rejects. They only
// read and never block: the form lists the findings and the user cancels or
// generates anyway. A check whose query cannot run on this database becomes
// an informational "CHECAGEM" finding and the others go on.
#include "platform/base/Decimal.h"

#include <QList>
#include <QString>
#include <functional>

class TConexao;
class TConsulta;

enum class TInconsistenciaSeveridade { isCritica, isAviso, isInfo };

struct TInconsistencia {
    TInconsistenciaSeveridade Severidade = TInconsistenciaSeveridade::isInfo;
    QString Categoria;
    QString Titulo;
    QString Descricao;
    // One line per listed record, each ended by a line break.
    QString Detalhes;
};

class TSpedPreValidator {
public:
    TSpedPreValidator(TConexao& conexao, int codSped, int empresa) : FConexao(conexao), FCodSped(codSped), FEmpresa(empresa) {}

    // Runs every check in order; the list stays the validator's.
    const QList<TInconsistencia>& Validar();
    static QString SeveridadeStr(TInconsistenciaSeveridade sev);
    static QString SeveridadeStr(int sev);
    // Money as "#,##0.00": comma for the decimals, dot for the thousands.
    static QString FormatarValor(const Decimal& valor);

private:
    // A check that lists at most 50 offending rows and counts them all.
    struct TListagem {
        TInconsistenciaSeveridade Severidade;
        QString Categoria;
        QString Campos;      // the select list of the listing
        QString Origem;      // FROM ... WHERE ..., shared by listing and count
        QString Ordem;       // ORDER BY ..., may be empty
        QString Titulo;      // with %1 for the total
        QString Descricao;
        QString Substantivo; // "nota(s)", "item(ns)", ...
        std::function<QString(const TConsulta&)> Linha;
    };

    void Adicionar(TInconsistenciaSeveridade sev, const QString& categoria, const QString& titulo, const QString& descricao,
                   const QString& detalhes);
    void ExecutarChecagem(const QString& nome, const std::function<void()>& checagem);
    void RegistrarFalhaChecagem(const QString& nome, const QString& erro);
    void Listar(const TListagem& l);
    qint64 Contar(const QString& sql);

    void ChecarContador();
    void ChecarUnidades();
    void ChecarCodigoBarras();
    void ChecarChaveNumero();
    void ChecarItensNegativos();
    void ChecarValorMercadoria();
    void ChecarCstIpiSaida();
    void ChecarCstIcms();
    void ChecarSerieChave();
    void ChecarCodMunParticipantes();
    void ChecarCfopItens();
    void ChecarCstPisCofins(const QString& coluna, const QString& descricao);
    void ChecarCstEntrada();
    void ChecarSpedConfig();
    void ChecarObrigatoriedadeSimples();
    void ChecarCfopOperacao();

    TConexao& FConexao;
    int FCodSped;
    int FEmpresa;
    QList<TInconsistencia> FResult;
};
