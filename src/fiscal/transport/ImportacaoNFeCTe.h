#pragma once
// One NF-e carried by a road CT-e, read from its XML file with the engine's
// safe reader: its recipient (created when missing), the route, the cargo
// value and gross weight, and one item with the note's key.
#include <QString>

class TConexao;

struct TImportacaoNFe {
    int destinatario = 0, numero = 0;
    bool semPeso = false;
    // The note is already carried by an authorised CT-e (imported all the same).
    bool jaCadastrada = false;
};

// Raises Excecao ("Arquivo Inválido!" for a missing file, the reader's text
// for an unreadable one); nothing is written then.
TImportacaoNFe ImportarNFePorXml(TConexao& conexao, int codigoCTe, int empresa, int usuario, const QString& caminho);

// One of the company's own issued notes (NFE_MASTER by number): its customer
// becomes the recipient (created when missing), its carrier the CT-e's, and
// the item carries its key, gross weight and total. Raises Excecao ("Digite
// o número da Nota", "Nota não foi encontrada ou não foi gerada por este
// emitente!"); nothing is written then.
TImportacaoNFe ImportarNFePorNumero(TConexao& conexao, int codigoCTe, int empresa, int usuario, const QString& numero);
