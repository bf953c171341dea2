#pragma once
// The number of a new MDF-e. The manifest row is inserted with its number
// in the same short transaction that holds the series' counter row
// (CONTADOR_FISCAL, model 58): two computers queue on that row, and a
// program that dies in between leaves neither a used number nor a gap. The
// number follows the counter, the highest manifest of the series and the
// highest number kept pending (DFE_NUMERO_PENDENTE).
#include <QDate>
#include <QString>
#include <functional>

class TConexao;

struct TMDFeNovo {
    int Codigo = 0, Numero = 0;
    QString Serie;
};

class TNumeracaoMDFe {
public:
    // The new row in the series VENDAS_PARAMETROS.MDFE_SERIE of the
    // company: situation 'A', today, type "NFE", carrier "NENHUM", road,
    // one document, load value 0, the flags 'N', the trip starting now.
    // Raises "Cadastre o número de série do MDF-e nos parâmetros fiscais."
    // when the company has no series.
    static TMDFeNovo CriarMDFe(TConexao& conexao, int empresa, const QDate& hoje);
    // Codes of the company's other manifests with that number, in any series.
    static QList<int> NumeroEmUso(TConexao& conexao, int empresa, int numero, int codigo);
    // Refuses (Excecao "Já existe MDFe com esta numeração!") a number edited
    // by hand to one in use, and numbers out of range.
    static void ConferirNumero(TConexao& conexao, int empresa, int numero, int codigo);
    static void DefinirAntesDeGravar(std::function<void()> f);
};
